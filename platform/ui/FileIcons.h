// The shell's small file icons: a folder, a document and a text file, 16 by 16 pixels.
#pragma once

#include <string>

#include "platform/ui/ImageList.h"

namespace quillo::platform {

enum : int {
    kFolderIcon = 0,
    kDocumentIcon = 1,
    kTextFileIcon = 2,
};

const ImageList& SmallFileIcons();
// The icon a path gets: folders the folder, ".txt" files (any case) the text file, others the
// document.
int SmallFileIconIndex(const std::u16string& path, bool isFolder);

}  // namespace quillo::platform
