// The shell's small file icons, 16 by 16 pixels: a folder, a document, and the kinds of file the
// reader and its converters read: text, HTML/XML and FictionBook.
#pragma once

#include <string>

#include "platform/ui/ImageList.h"

namespace quillo::platform {

enum : int {
    kFolderIcon = 0,
    kDocumentIcon = 1,
    kTextFileIcon = 2,
    kMarkupIcon = 3,
    kFictionBookIcon = 4,
};

const ImageList& SmallFileIcons();
// The icon a path gets, by its extension in any case: folders the folder, ".txt" the text file,
// ".htm", ".html", ".xhtml" and ".xml" the markup page, ".fb2" the FictionBook, others the document.
int SmallFileIconIndex(const std::u16string& path, bool isFolder);

}  // namespace quillo::platform
