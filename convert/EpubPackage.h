// EpubPackage: what the EPUB converter needs to know of a book before it reads its text, from the
// archive's package files: META-INF/container.xml names the package document, whose metadata
// gives the title and the authors, whose manifest and spine give the documents in reading order,
// and whose navigation document (EPUB 3) or NCX (EPUB 2) gives the chapter titles. Books whose
// documents are encrypted (DRM) are refused; the obfuscation of embedded fonts is no encryption
// of the text and is let through.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/ZipArchive.h"

namespace quillo {

struct EpubPackage {
    std::string title;   // UTF-8; empty when the book has none
    std::string author;  // the creators, ", " between them
    // The spine's documents in reading order, as archive entry names (UTF-8).
    std::vector<std::string> spine;
    // Chapter titles by archive entry name: the first entry of the table of contents that leads
    // into the document.
    std::map<std::string, std::string> chapterTitles;
};

// The package of the open archive, or nothing with `failure` saying why ("encrypted", no
// container, no package document, an empty spine).
std::optional<EpubPackage> ReadEpubPackage(ZipArchive& archive, std::string& failure);

// True when the archive has the container file every EPUB book has.
bool HasEpubContainer(const ZipArchive& archive);

// The archive entry a reference leads to from a file in `folder` ("OEBPS/"): relative steps
// resolved, the fragment dropped, %-escapes decoded. Nothing for a reference to another site or
// one that climbs out of the archive.
std::optional<std::string> ResolveReference(const std::string& folder, const std::string& reference);

}  // namespace quillo
