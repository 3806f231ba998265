#include "convert/EpubPackage.h"

#include <string_view>

#include "convert/XmlTags.h"

namespace quillo {

namespace {

constexpr char kContainerName[] = "META-INF/container.xml";
constexpr char kEncryptionName[] = "META-INF/encryption.xml";
constexpr char kRightsName[] = "META-INF/rights.xml";
// Package files are small; a larger one is no honest book's.
constexpr std::size_t kPackageFileLimit = 16 * 1024 * 1024;

// Font obfuscation algorithms: they scramble embedded fonts, never the text.
constexpr std::string_view kFontObfuscation[] = {
    "http://www.idpf.org/2008/embedding",
    "http://ns.adobe.com/pdf/enc#RC",
};

struct ManifestItem {
    std::string href;  // resolved archive entry name
    std::string mediaType;
    std::string properties;
};

std::string FolderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ContainsWord(const std::string& list, std::string_view word) {
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(' ', start);
        if (end == std::string::npos) end = list.size();
        if (std::string_view(list).substr(start, end - start) == word) return true;
        start = end + 1;
    }
    return false;
}

std::optional<std::string> ReadPackageFile(ZipArchive& archive, const std::string& name, std::string& failure) {
    const ArchiveEntry* entry = archive.Find(name);
    if (!entry) return std::nullopt;
    std::optional<std::string> bytes = archive.ReadWhole(*entry, kPackageFileLimit);
    if (!bytes) failure = archive.Failure();
    return bytes;
}

// True when the encryption file scrambles anything but fonts.
bool EncryptsText(std::string_view document) {
    std::string algorithm;
    std::size_t at = 0;
    while (const auto tag = NextXmlTag(document, at)) {
        at = tag->end;
        if (tag->closing) continue;
        if (tag->name == "EncryptionMethod") algorithm = XmlAttribute(*tag, "Algorithm").value_or("");
        if (tag->name == "CipherReference") {
            bool font = false;
            for (const std::string_view known : kFontObfuscation) font = font || algorithm == known;
            if (!font) return true;
            algorithm.clear();
        }
    }
    return false;
}

// Chapter titles from an EPUB 3 navigation document: the links of its table of contents (the nav
// whose type is "toc"; with `anyNav`, the first nav of all, for a document that names none).
void ReadNavigation(std::string_view document, const std::string& folder, bool anyNav,
                    std::map<std::string, std::string>& titles) {
    std::size_t at = 0;
    int depth = 0;          // of nav elements, while inside the one read
    while (const auto tag = NextXmlTag(document, at)) {
        at = tag->end;
        if (tag->name == "nav" && !tag->selfClosing) {
            if (depth > 0) {
                depth += tag->closing ? -1 : 1;
                if (depth == 0) return;  // the table of contents is read
            } else if (!tag->closing && (anyNav || ContainsWord(XmlAttribute(*tag, "type").value_or(""), "toc"))) {
                depth = 1;
            }
            continue;
        }
        if (depth == 0 || tag->closing || tag->name != "a") continue;
        const std::optional<std::string> href = XmlAttribute(*tag, "href");
        if (!href) continue;
        const std::optional<std::string> target = ResolveReference(folder, *href);
        const std::string title = XmlElementText(document, *tag);
        if (target && !title.empty()) titles.emplace(*target, title);
    }
}

// Chapter titles from an EPUB 2 NCX: each navigation point's label and the document it leads to.
void ReadNcx(std::string_view document, const std::string& folder, std::map<std::string, std::string>& titles) {
    std::size_t at = 0;
    std::string label;
    while (const auto tag = NextXmlTag(document, at)) {
        at = tag->end;
        if (tag->closing) continue;
        if (tag->name == "navPoint") label.clear();
        if (tag->name == "text" && label.empty()) label = XmlElementText(document, *tag);
        if (tag->name == "content") {
            const std::optional<std::string> src = XmlAttribute(*tag, "src");
            const std::optional<std::string> target = src ? ResolveReference(folder, *src) : std::nullopt;
            if (target && !label.empty()) titles.emplace(*target, label);
            label.clear();
        }
    }
}

}  // namespace

std::optional<std::string> ResolveReference(const std::string& folder, const std::string& reference) {
    std::string path = reference.substr(0, reference.find_first_of("#?"));
    if (path.empty()) return std::nullopt;
    // Another site ("http:", "mailto:") is no entry of the archive.
    const std::size_t colon = path.find(':');
    if (colon != std::string::npos && path.find('/') > colon) return std::nullopt;
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 && HexValue(path[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    const std::string joined = decoded.front() == '/' ? decoded.substr(1) : folder + decoded;
    std::vector<std::string> steps;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string step = joined.substr(start, end - start);
        if (step == "..") {
            if (steps.empty()) return std::nullopt;
            steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    if (steps.empty()) return std::nullopt;
    std::string name;
    for (const std::string& step : steps) name += (name.empty() ? "" : "/") + step;
    return name;
}

bool HasEpubContainer(const ZipArchive& archive) { return archive.Find(kContainerName) != nullptr; }

std::optional<EpubPackage> ReadEpubPackage(ZipArchive& archive, std::string& failure) {
    if (archive.Find(kRightsName)) {
        failure = "the book is encrypted (DRM) and cannot be converted";
        return std::nullopt;
    }
    if (const std::optional<std::string> encryption = ReadPackageFile(archive, kEncryptionName, failure)) {
        if (EncryptsText(*encryption)) {
            failure = "the book is encrypted (DRM) and cannot be converted";
            return std::nullopt;
        }
    }
    if (!failure.empty()) return std::nullopt;

    const std::optional<std::string> container = ReadPackageFile(archive, kContainerName, failure);
    if (!container) {
        if (failure.empty()) failure = "not an EPUB book (it has no META-INF/container.xml)";
        return std::nullopt;
    }
    std::string packageName;
    std::size_t at = 0;
    while (const auto tag = NextXmlTag(*container, at)) {
        at = tag->end;
        if (tag->closing || tag->name != "rootfile") continue;
        const std::optional<std::string> fullPath = XmlAttribute(*tag, "full-path");
        const std::string mediaType = XmlAttribute(*tag, "media-type").value_or("");
        if (fullPath && (packageName.empty() || mediaType == "application/oebps-package+xml")) {
            packageName = ResolveReference("", *fullPath).value_or("");
            if (mediaType == "application/oebps-package+xml") break;
        }
    }
    const std::optional<std::string> opf =
        packageName.empty() ? std::nullopt : ReadPackageFile(archive, packageName, failure);
    if (!opf) {
        if (failure.empty()) failure = "the book's package document is missing";
        return std::nullopt;
    }

    const std::string folder = FolderOf(packageName);
    EpubPackage package;
    std::map<std::string, ManifestItem> manifest;
    std::vector<std::string> spineIds;
    std::string tocId;
    at = 0;
    while (const auto tag = NextXmlTag(*opf, at)) {
        at = tag->end;
        if (tag->closing) continue;
        if (tag->name == "title" && package.title.empty()) package.title = XmlElementText(*opf, *tag);
        if (tag->name == "creator") {
            const std::string creator = XmlElementText(*opf, *tag);
            if (!creator.empty()) package.author += (package.author.empty() ? "" : ", ") + creator;
        }
        if (tag->name == "item") {
            const std::optional<std::string> id = XmlAttribute(*tag, "id");
            const std::optional<std::string> href = XmlAttribute(*tag, "href");
            const std::optional<std::string> entry = href ? ResolveReference(folder, *href) : std::nullopt;
            if (id && entry) {
                manifest[*id] = {*entry, XmlAttribute(*tag, "media-type").value_or(""),
                                 XmlAttribute(*tag, "properties").value_or("")};
            }
        }
        if (tag->name == "spine") tocId = XmlAttribute(*tag, "toc").value_or("");
        if (tag->name == "itemref") {
            if (const std::optional<std::string> idref = XmlAttribute(*tag, "idref")) spineIds.push_back(*idref);
        }
    }
    for (const std::string& id : spineIds) {
        const auto item = manifest.find(id);
        if (item != manifest.end()) package.spine.push_back(item->second.href);
    }
    if (package.spine.empty()) {
        failure = "the book's spine lists no documents";
        return std::nullopt;
    }

    // Chapter titles: the navigation document when there is one, else the NCX.
    std::string navName;
    std::string ncxName;
    for (const auto& [id, item] : manifest) {
        if (navName.empty() && ContainsWord(item.properties, "nav")) navName = item.href;
        if (id == tocId || (ncxName.empty() && item.mediaType == "application/x-dtbncx+xml")) ncxName = item.href;
    }
    std::string ignored;
    if (!navName.empty()) {
        if (const auto nav = ReadPackageFile(archive, navName, ignored)) {
            ReadNavigation(*nav, FolderOf(navName), false, package.chapterTitles);
            if (package.chapterTitles.empty()) ReadNavigation(*nav, FolderOf(navName), true, package.chapterTitles);
        }
    }
    if (package.chapterTitles.empty() && !ncxName.empty()) {
        if (const auto ncx = ReadPackageFile(archive, ncxName, ignored)) {
            ReadNcx(*ncx, FolderOf(ncxName), package.chapterTitles);
        }
    }
    return package;
}

}  // namespace quillo
