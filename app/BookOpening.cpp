#include "app/BookOpening.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "command/ReaderContext.h"
#include "convert/BookConverter.h"
#include "convert/ConverterList.h"
#include "platform/system/NativePath.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "settings/Settings.h"
#include "text/CodePage.h"

namespace quillo {

namespace fs = std::filesystem;

namespace {

// Books from this size on show their progress while they are converted.
constexpr std::uintmax_t kProgressFromBytes = 4 * 1024 * 1024;

WideString Widen(std::string_view ascii) { return WideString(ascii.begin(), ascii.end()); }

fs::path Native(const WideString& path) { return fs::path(platform::ToNativePath(path)); }

// True when the text exists and is at least as new as its book: it was made from this book as it
// is now.
bool IsUpToDate(const WideString& text, const WideString& book) {
    std::error_code error;
    if (!fs::is_regular_file(Native(text), error)) return false;
    const auto textTime = fs::last_write_time(Native(text), error);
    if (error) return false;
    const auto bookTime = fs::last_write_time(Native(book), error);
    return !error && textTime >= bookTime;
}

// A short, stable name for a folder path (FNV-1a), so that books of one name in different folders
// get different data folders.
std::string FolderKey(const std::string& folder) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
    static const char kHex[] = "0123456789abcdef";
    std::string key;
    for (int shift = 60; shift >= 0 && key.size() < 12; shift -= 4) key += kHex[(hash >> shift) & 15];
    return key;
}

// The message for a conversion that did not succeed, in cp1251.
NarrowString FailureMessage(const ConvertResult& result) {
    std::string text = "Can't convert the book: ";
    text += result.detail.empty() ? ConvertStatusText(result.status) : result.detail;
    text += "!";
    const std::u16string wide = DecodeUtf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), u'?');
    return WideToWorking(wide);
}

}  // namespace

WideString ConvertQuestion(const char* kindPhrase) {
    return u"This is " + Widen(kindPhrase) + u". Convert it to text and open that?";
}

WideString DataFolderTextPath(const WideString& bookPath) {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    const fs::path book = Native(bookPath);
    const fs::path folder = fs::path(base) / "quillo" / "books" / FolderKey(book.parent_path().string());
    return platform::FromNativePath((folder / (book.filename().string() + ".txt")).string());
}

void OpenChosenBook(ReaderContext& context, const WideString& path) {
    ReaderServices& services = context.services;
    const BookKindGuess guess = DetectBookKind(path);
    if (!IsConvertibleKind(guess.kind)) {
        services.OpenBook(path);
        return;
    }
    const int answer = platform::ShowMessageBox(&services.DialogOwner(), ConvertQuestion(BookKindPhrase(guess.kind)),
                                                u"", platform::kMessageBoxYesNo);
    if (answer != platform::kIdOk) {
        services.OpenBook(path);
        return;
    }

    const WideString beside = DefaultOutputPath(path);
    const WideString inData = DataFolderTextPath(path);
    for (const WideString& text : {beside, inData}) {
        if (!text.empty() && IsUpToDate(text, path)) {
            services.OpenBook(text);
            return;
        }
    }

    ConvertResult result;
    WideString written;
    {
        platform::Window& owner = services.DialogOwner();
        const platform::WaitCursor wait(owner);
        BookConverter converter;
        // A book of a few megabytes takes a moment: the busy mark shows how far it has come.
        std::error_code sizeError;
        if (fs::file_size(Native(path), sizeError) > kProgressFromBytes && !sizeError) {
            converter.SetProgressHandler([&owner](std::uint64_t done, std::uint64_t total) {
                if (total == 0) return;
                platform::SetWaitProgress(owner, static_cast<int>(std::min(done, total) * 100 / total) * 10);
            });
        }
        result = converter.ConvertFile(path, beside);
        written = beside;
        // The book's folder takes no new file (a read-only library, a CD), or something that is
        // no file holds the name: the data folder takes the text.
        const bool besideRefused =
            result.status == ConvertStatus::kOutputNotOpened || result.status == ConvertStatus::kOutputNotRegular;
        if (besideRefused && !inData.empty()) {
            std::error_code error;
            fs::create_directories(Native(inData).parent_path(), error);
            result = converter.ConvertFile(path, inData);
            written = inData;
        }
    }
    if (!result) {
        services.ShowMessage(FailureMessage(result), true);
        return;
    }
    services.OpenBook(written);
}

}  // namespace quillo
