#include "convert/BookKind.h"

#include <string_view>
#include <vector>

#include "convert/EpubPackage.h"
#include "convert/TextEncoding.h"
#include "convert/ZipArchive.h"
#include "support/TextFile.h"

namespace quillo {

namespace {

// How much of the file the content is judged by.
constexpr std::size_t kHeadSize = 64 * 1024;

struct KindText {
    BookKind kind;
    const char* phrase;
    const char* name;
};
constexpr KindText kKindTexts[] = {
    {BookKind::kEpub, "an EPUB book", "EPUB"},
    {BookKind::kZippedFb2, "a zipped FB2 book", "zipped FB2"},
    {BookKind::kFb2, "an FB2 book", "FB2"},
    {BookKind::kHtml, "an HTML book", "HTML"},
    {BookKind::kUtf8Text, "a UTF-8 text", "UTF-8 text"},
    {BookKind::kUtf16Text, "a UTF-16 text", "UTF-16 text"},
    {BookKind::kPlainText, "an 8-bit text", "8-bit text"},
    {BookKind::kOther, "a file of another kind", "other"},
};

struct Signature {
    std::string_view bytes;
    const char* what;
};
// Files that are plainly no text, by their first bytes.
constexpr Signature kSignatures[] = {
    {"%PDF", "a PDF document"},
    {"\x89PNG", "a PNG image"},
    {"\xFF\xD8\xFF", "a JPEG image"},
    {"GIF8", "a GIF image"},
    {"RIFF", "a RIFF file (sound or picture)"},
    {"\x7F" "ELF", "a program"},
    {"\x1F\x8B", "a gzip archive"},
    {"Rar!", "a RAR archive"},
    {"7z\xBC\xAF", "a 7-Zip archive"},
    {"ID3", "an MP3 sound"},
    {"OggS", "an Ogg sound"},
    {"fLaC", "a FLAC sound"},
    {"\xD0\xCF\x11\xE0", "an old Office document"},
    {"{\\rtf", "an RTF document"},
    {"%!PS", "a PostScript document"},
    {"AT&TFORM", "a DjVu document"},
};

char Lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); }

// The first element's name in decoded, ASCII-compatible text (lower case), skipping white space,
// the XML declaration, processing instructions, comments and the doctype; "!doctype html" counts as
// "html".
std::string RootElement(const std::vector<std::uint8_t>& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const std::uint8_t c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '<') return {};
        std::string head;
        for (std::size_t k = i + 1; k < n && k < i + 16; ++k) head += Lower(text[k]);
        std::string_view end = ">";
        if (head.starts_with("!--")) {
            end = "-->";
        } else if (head.starts_with("?")) {
            end = "?>";
        } else if (head.starts_with("!doctype")) {
            std::string rest;
            for (std::size_t k = i + 9; k < n && k < i + 40 && text[k] != '>'; ++k) rest += Lower(text[k]);
            if (rest.find("html") != std::string::npos) return "html";
        } else if (!head.empty() && head[0] != '!') {
            std::string name;
            for (const char h : head) {
                if (h == ' ' || h == '>' || h == '/' || h == '\t' || h == '\r' || h == '\n') break;
                name += h;
            }
            const std::size_t colon = name.find(':');
            return colon == std::string::npos ? name : name.substr(colon + 1);
        }
        const std::string_view view(reinterpret_cast<const char*>(text.data()), n);
        const std::size_t found = view.find(end, i + 1);
        if (found == std::string_view::npos) return {};
        i = found + end.size();
    }
    return {};
}

bool EndsWithNoCase(const std::string& name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (Lower(static_cast<std::uint8_t>(name[name.size() - suffix.size() + i])) != suffix[i]) return false;
    }
    return true;
}

BookKindGuess Other(std::string what) { return {BookKind::kOther, std::move(what), {}, {}}; }

BookKindGuess DetectArchiveKind(const WideString& path) {
    ZipArchive archive;
    if (!archive.Open(path)) return Other("a ZIP archive that cannot be read: " + archive.Failure());
    if (HasEpubContainer(archive)) return {BookKind::kEpub, {}, {}, {}};
    std::vector<const ArchiveEntry*> files;
    for (const ArchiveEntry& entry : archive.Entries()) {
        if (!entry.name.empty() && entry.name.back() != '/') files.push_back(&entry);
    }
    if (files.size() == 1 && EndsWithNoCase(files[0]->name, ".fb2")) return {BookKind::kZippedFb2, {}, files[0]->name, {}};
    // A single file of another name is an FB2 book when its content says so.
    if (files.size() == 1 && !files[0]->encrypted) {
        if (std::unique_ptr<ByteSource> stream = archive.OpenStream(*files[0])) {
            std::vector<std::uint8_t> head(4096);
            head.resize(stream->Read(head.data(), head.size()));
            if (DetectBookKindOfBytes(head.data(), head.size()).kind == BookKind::kFb2) {
                return {BookKind::kZippedFb2, {}, files[0]->name, {}};
            }
        }
    }
    return Other("a ZIP archive holding neither an EPUB book nor one FB2 file");
}

}  // namespace

BookKindGuess DetectBookKindOfBytes(const std::uint8_t* head, std::size_t n) {
    const std::string_view bytes(reinterpret_cast<const char*>(head), n);
    if (HasZipSignature(head, n)) return Other("a ZIP archive");
    for (const Signature& signature : kSignatures) {
        if (bytes.starts_with(signature.bytes)) return Other(signature.what);
    }
    const EncodingGuess guess = GuessEncoding(head, n);
    const bool wide = guess.encoding == SourceEncoding::kUtf16Le || guess.encoding == SourceEncoding::kUtf16Be;
    // Text has no NUL bytes, UTF-16 apart.
    if (!wide && bytes.find('\0') != std::string_view::npos) return Other("binary data, not text");

    std::vector<std::uint8_t> decoded;
    {
        MemorySource raw(head, n);
        DecodingSource text(raw, guess.encoding);
        decoded.resize(n + 1);
        decoded.resize(text.Read(decoded.data(), decoded.size()));
    }
    const std::string root = RootElement(decoded);
    const auto kind = [&guess](BookKind found) { return BookKindGuess{found, {}, {}, guess.encoding}; };
    if (root == "fictionbook") return kind(BookKind::kFb2);
    if (root == "html" || root == "head" || root == "body") return kind(BookKind::kHtml);
    if (wide) return kind(BookKind::kUtf16Text);
    if (guess.encoding == SourceEncoding::kUtf8 && (guess.origin == EncodingOrigin::kByteOrderMark || LooksLikeUtf8(head, n))) {
        return kind(BookKind::kUtf8Text);
    }
    return kind(BookKind::kPlainText);
}

BookKindGuess DetectBookKind(const WideString& path) {
    TextFile file;
    if (!file.Open(path, u"rb")) return Other("a file that cannot be read");
    std::vector<std::uint8_t> head;
    file.ReadBytes(head, kHeadSize);
    file.Close();
    if (HasZipSignature(head.data(), head.size())) return DetectArchiveKind(path);
    return DetectBookKindOfBytes(head.data(), head.size());
}

bool IsConvertibleKind(BookKind kind) { return kind != BookKind::kPlainText && kind != BookKind::kOther; }

const char* BookKindPhrase(BookKind kind) {
    for (const KindText& text : kKindTexts) {
        if (text.kind == kind) return text.phrase;
    }
    return "";
}

const char* BookKindName(BookKind kind) {
    for (const KindText& text : kKindTexts) {
        if (text.kind == kind) return text.name;
    }
    return "";
}

}  // namespace quillo
