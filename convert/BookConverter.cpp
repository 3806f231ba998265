#include "convert/BookConverter.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "convert/EpubPackage.h"
#include "convert/TextEncoding.h"
#include "convert/Utf8Converter.h"
#include "convert/ZipArchive.h"

namespace quillo {

namespace {

// The opened input file read from its start to the size it had when it was opened.
class FileSource final : public ByteSource {
public:
    explicit FileSource(TextFile& file) : file_(file), left_(static_cast<std::size_t>(std::max(file.Size(), 0))) {
        file_.SeekTo(0);
    }
    std::size_t Read(std::uint8_t* into, std::size_t n) override {
        const std::size_t wanted = std::min(n, left_);
        if (wanted == 0 || failure_) return 0;
        const std::size_t got = file_.ReadBytes(chunk_, wanted);
        std::copy(chunk_.begin(), chunk_.begin() + static_cast<std::ptrdiff_t>(got), into);
        left_ -= got;
        if (got < wanted) failure_ = "the input file could not be read whole";
        return got;
    }
    const char* Failure() const override { return failure_; }

private:
    TextFile& file_;
    std::size_t left_;
    std::vector<std::uint8_t> chunk_;
    const char* failure_ = nullptr;
};

// A source that tells how many bytes it has given.
class CountingSource final : public ByteSource {
public:
    CountingSource(ByteSource& inner, std::function<void(std::size_t)> counted)
        : inner_(inner), counted_(std::move(counted)) {}
    std::size_t Read(std::uint8_t* into, std::size_t n) override {
        const std::size_t got = inner_.Read(into, n);
        counted_(got);
        return got;
    }
    const char* Failure() const override { return inner_.Failure(); }

private:
    ByteSource& inner_;
    std::function<void(std::size_t)> counted_;
};

// UTF-8 metadata (a title, a name) in cp1251.
void AppendWorking(std::vector<std::uint8_t>& output, const std::string& utf8) {
    const std::size_t before = output.size();
    output.resize(before + utf8.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    output.resize(before + Utf8ToWorking(bytes, utf8.size(), output.data() + before));
}

// Takes white space off the end of the buffer; what was written already stays.
void TrimEnd(std::vector<std::uint8_t>& output) {
    while (!output.empty() && (output.back() == ' ' || output.back() == '\t' || output.back() == '\r' ||
                               output.back() == '\n')) {
        output.pop_back();
    }
}

// A line of its own with a blank line before it (unless it is the first) and after it.
void AppendTitleLine(std::vector<std::uint8_t>& output, const std::string& utf8, bool first) {
    TrimEnd(output);
    if (!first) output.insert(output.end(), {'\n', '\n'});
    AppendWorking(output, utf8);
    output.insert(output.end(), {'\n', '\n'});
}

// Removes the first line after `start` when it is the title, white space aside.
void DropRepeatedTitle(std::vector<std::uint8_t>& output, std::size_t start, const std::string& utf8Title) {
    std::vector<std::uint8_t> title;
    AppendWorking(title, utf8Title);
    std::size_t lineStart = start;
    while (lineStart < output.size() && (output[lineStart] == '\n' || output[lineStart] == ' ')) ++lineStart;
    std::size_t lineEnd = lineStart;
    while (lineEnd < output.size() && output[lineEnd] != '\n') ++lineEnd;
    std::size_t textEnd = lineEnd;
    while (textEnd > lineStart && (output[textEnd - 1] == ' ' || output[textEnd - 1] == '\r')) --textEnd;
    if (lineEnd == output.size() || !std::equal(output.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                                output.begin() + static_cast<std::ptrdiff_t>(textEnd),
                                                title.begin(), title.end())) {
        return;
    }
    output.erase(output.begin() + static_cast<std::ptrdiff_t>(start),
                 output.begin() + static_cast<std::ptrdiff_t>(lineEnd + 1));
}

std::string EncodingReport(const DecodingSource& source) {
    return std::string(EncodingName(source.Guess().encoding)) + ", " + EncodingOriginText(source.Guess().origin);
}

}  // namespace

BlockOutcome BookConverter::ProcessBlock(const std::uint8_t* block, std::size_t n, bool /*lastBlock*/,
                                         std::vector<std::uint8_t>& output) {
    AppendBytes(output, block, block + n);
    return {};
}

void BookConverter::Count(std::size_t bytes) {
    progressDone_ += bytes;
    ReportProgress(progressDone_, progressTotal_);
}

ConvertResult BookConverter::Decode(ByteSource& raw, Converter& converter, TextFile& output) {
    CountingSource source(raw, [this](std::size_t bytes) { Count(bytes); });
    DecodingSource decoded(source);
    std::vector<std::uint8_t> buffer;
    ConvertResult result = converter.ConvertSource(decoded, buffer, output);
    if (result && !converter.WriteBuffer(output, buffer)) result = {ConvertStatus::kWriteFailed};
    report_ += " (" + EncodingReport(decoded) + ")";
    return result;
}

ConvertResult BookConverter::ConvertInto(const WideString& inputPath, TextFile& input, TextFile& output) {
    report_.clear();
    skipped_.clear();
    const BookKindGuess guess = DetectBookKind(inputPath);
    if (only_ && guess.kind != *only_) {
        return {ConvertStatus::kNotConvertible,
                std::string("not ") + BookKindPhrase(*only_) + (guess.kind == BookKind::kOther ? ": " + guess.what
                                                                  : std::string(" but ") + BookKindPhrase(guess.kind))};
    }
    report_ = BookKindName(guess.kind);
    progressDone_ = 0;
    progressTotal_ = static_cast<std::uint64_t>(std::max(input.Size(), 0));
    FileSource file(input);
    ConvertResult result;
    switch (guess.kind) {
        case BookKind::kEpub: result = ConvertEpub(inputPath, output); break;
        case BookKind::kZippedFb2: result = ConvertZippedFb2(inputPath, guess.entry, output); break;
        case BookKind::kFb2: result = Decode(file, fb2_, output); break;
        case BookKind::kHtml: result = Decode(file, html_, output); break;
        case BookKind::kUtf8Text:
        case BookKind::kUtf16Text: result = Decode(file, *this, output); break;
        case BookKind::kPlainText:
            return {ConvertStatus::kNotConvertible, "already 8-bit text, which the reader shows as it is"};
        case BookKind::kOther: return {ConvertStatus::kNotConvertible, guess.what};
    }
    if (result && !output.FlushToDisk()) result = {ConvertStatus::kWriteFailed};
    if (result.status == ConvertStatus::kWriteFailed) NotifyError();
    return result;
}

ConvertResult BookConverter::ConvertZippedFb2(const WideString& inputPath, const std::string& entryName,
                                              TextFile& output) {
    ZipArchive archive;
    const ArchiveEntry* entry = archive.Open(inputPath) ? archive.Find(entryName) : nullptr;
    std::unique_ptr<ByteSource> stream = entry ? archive.OpenStream(*entry) : nullptr;
    if (!stream) return {ConvertStatus::kInputRefused, archive.Failure()};
    progressTotal_ = entry->size;
    return Decode(*stream, fb2_, output);
}

ConvertResult BookConverter::ConvertEpub(const WideString& inputPath, TextFile& output) {
    ZipArchive archive;
    if (!archive.Open(inputPath)) return {ConvertStatus::kInputRefused, archive.Failure()};
    std::string failure;
    const std::optional<EpubPackage> package = ReadEpubPackage(archive, failure);
    if (!package) return {ConvertStatus::kInputRefused, failure};

    std::vector<std::uint8_t> buffer;
    bool first = true;
    for (const std::string* line : {&package->title, &package->author}) {
        if (line->empty()) continue;
        TrimEnd(buffer);
        if (!first) buffer.push_back('\n');
        AppendWorking(buffer, *line);
        first = false;
    }
    if (!first) buffer.insert(buffer.end(), {'\n', '\n'});

    std::size_t documents = 0;
    std::string encodings;
    progressTotal_ = 0;
    for (const std::string& name : package->spine) {
        if (const ArchiveEntry* entry = archive.Find(name)) progressTotal_ += entry->size;
    }
    // The documents are XHTML: their heads repeat the book's title, their entities escape text.
    html_.SetHeadDropped(true);
    html_.SetXmlEntitiesDecoded(true);
    struct HtmlModesReset {
        XmlHtmlConverter& html;
        ~HtmlModesReset() {
            html.SetHeadDropped(false);
            html.SetXmlEntitiesDecoded(false);
        }
    } modesReset{html_};
    for (const std::string& name : package->spine) {
        const ArchiveEntry* entry = archive.Find(name);
        if (!entry) {
            skipped_.push_back(name);
            continue;
        }
        if (entry->encrypted) return {ConvertStatus::kInputRefused, "the book is encrypted (DRM) and cannot be converted"};
        std::unique_ptr<ByteSource> stream = archive.OpenStream(*entry);
        if (!stream) return {ConvertStatus::kInputRefused, archive.Failure()};
        const auto title = package->chapterTitles.find(name);
        if (title != package->chapterTitles.end()) AppendTitleLine(buffer, title->second, first);
        first = false;
        const std::size_t documentStart = buffer.size();
        const std::size_t writesBefore = html_.WritesDone();
        CountingSource counted(*stream, [this](std::size_t bytes) { Count(bytes); });
        DecodingSource decoded(counted);
        const ConvertResult result = html_.ConvertSource(decoded, buffer, output);
        if (!result) return result;
        // A document that opens with its own heading, the chapter title again, keeps one of them.
        if (title != package->chapterTitles.end() && html_.WritesDone() == writesBefore) {
            DropRepeatedTitle(buffer, documentStart, title->second);
        }
        if (encodings.find(EncodingName(decoded.Guess().encoding)) == std::string::npos) {
            encodings += std::string(encodings.empty() ? "" : ", ") + EncodingName(decoded.Guess().encoding);
        }
        // Each document ends its last line.
        TrimEnd(buffer);
        buffer.push_back('\n');
        ++documents;
    }
    if (!html_.WriteBuffer(output, buffer)) return {ConvertStatus::kWriteFailed};
    report_ += ", " + std::to_string(documents) + " documents, " + std::to_string(package->chapterTitles.size()) +
               " chapter titles (" + encodings + ")";
    for (const std::string& name : skipped_) report_ += "; missing from the archive: " + name;
    return {};
}

}  // namespace quillo
