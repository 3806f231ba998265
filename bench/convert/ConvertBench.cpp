// Throughput of the three converters on 100 MB inputs made here: a UTF-8 Russian novel, the same
// kind of text as an HTML page and as an FB2 book. Each run converts the whole file, read warm
// from the page cache, on one thread. The output goes to /dev/null, so the figure is the
// converter's own work (reading, scanning, writing through the stream), not the disk's.
//
// QUILLO_CONVERT_BENCH_DIR names a folder to keep the inputs in (compare-iconv.sh uses it to run
// iconv on the same UTF-8 file); without it they live in a temporary folder removed at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "convert/Fb2Converter.h"
#include "convert/Utf8Converter.h"
#include "convert/XmlHtmlConverter.h"
#include "platform/system/NativePath.h"

namespace {

// The generators test the size only between whole blocks, so each input ends a little past this
// many bytes. ConvertWhole therefore reckons the throughput from the size of the file itself.
constexpr std::size_t kInputSize = 100u * 1000u * 1000u;

// Words are picked by remainder of the array's size, so adding or removing one changes every
// input, and figures from before and after can't be compared.
constexpr std::string_view kWords[] = {
    "и", "в", "не", "он", "на", "что", "с", "как", "она", "было", "его", "но", "они", "к", "у",
    "же", "всё", "так", "сказал", "только", "ещё", "когда", "глаза", "дорога", "почтальон",
    "станции", "ночью", "молчал", "студент", "лошади", "колокольчик", "звёзды", "тишина",
    "Москва", "Пётр", "Иванович", "рассвело", "холодно", "говорил", "подумал", "вдруг",
    "совсем", "теперь", "никогда", "жизнь", "время", "сердце", "человек", "письмо", "город",
};

// A small fixed generator, so every run converts the same bytes.
class Words {
public:
    std::string_view Next() { return kWords[Step() % std::size(kWords)]; }
    // A 32-bit xorshift step. Each draw moves the one state on, so an extra or missing draw
    // anywhere in a generator changes all the text after it.
    std::uint32_t Step() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    // The seed must not be zero: shifts and exclusive-ors of zero give zero again, and the same
    // word would come forever.
    std::uint32_t state_ = 2463534242u;
};

// One sentence of Russian prose: 6 to 15 words, a comma or two, a full stop or another ending.
void AppendSentence(std::string& out, Words& words) {
    // Repeated entries serve as weights: four of the seven are full stops.
    static constexpr std::string_view kEnds[] = {".", ".", ".", "!", "?", "…", "."};
    const std::uint32_t count = 6 + words.Step() % 10;
    for (std::uint32_t w = 0; w < count; ++w) {
        std::string_view word = words.Next();
        out += word;
        // The last word leaves before a separator is drawn, so the sentence's ending follows it
        // directly.
        if (w + 1 == count) break;
        // The second draw is made only when the first gives no comma. About one gap in nine gets a
        // comma, and one in 23 of the others a dash.
        out += words.Step() % 9 == 0 ? ", " : (words.Step() % 23 == 0 ? " — " : " ");
    }
    out += kEnds[words.Step() % std::size(kEnds)];
}

// Builds paragraphs of 2 to 7 sentences, each indented by four spaces and ended by CR LF; one in
// four closes with a line of speech.
std::string MakeUtf8Text() {
    std::string out;
    // Reserving up front avoids copying a string of many megabytes as it grows. The spare 1000
    // bytes are no limit: a longer last paragraph just makes the string grow.
    out.reserve(kInputSize + 1000);
    Words words;
    while (out.size() < kInputSize) {
        out += "    ";
        const std::uint32_t sentences = 2 + words.Step() % 6;
        for (std::uint32_t s = 0; s < sentences; ++s) {
            AppendSentence(out, words);
            out += ' ';
        }
        out += words.Step() % 4 == 0 ? "«Да», — сказал он.\r\n" : "\r\n";
    }
    return out;
}

// About one block in twenty is a heading, the others paragraphs of 2 to 6 sentences. Tags and
// entities are balanced by hand here, so a new case must close what it opens.
std::string MakeHtml() {
    std::string out;
    out.reserve(kInputSize + 1000);
    out += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Почта</title>\n"
           "<style>p { text-indent: 2em; }</style></head>\n<body>\n";
    Words words;
    while (out.size() < kInputSize) {
        const std::uint32_t kind = words.Step() % 20;
        if (kind == 0) {
            out += "<h2 class=\"chapter\">Глава</h2>\n";
            continue;
        }
        out += "<p>";
        const std::uint32_t sentences = 2 + words.Step() % 5;
        for (std::uint32_t s = 0; s < sentences; ++s) {
            // Four of the eight outcomes add markup, so about half the sentences bring the
            // converter a tag or an entity.
            switch (words.Step() % 8) {
                // Named and numeric references stand side by side, so both ways of decoding a
                // character are exercised; 8212 is the em dash.
                case 0: out += "&laquo;"; AppendSentence(out, words); out += "&raquo;&nbsp;&#8212; "; break;
                case 1: out += "<i>"; AppendSentence(out, words); out += "</i> "; break;
                case 2: out += "<a href=\"notes.html#n1\">"; AppendSentence(out, words); out += "</a> "; break;
                case 3: AppendSentence(out, words); out += "<br>\n"; break;
                default: AppendSentence(out, words); out += ' '; break;
            }
        }
        out += "</p>\n";
    }
    out += "</body></html>\n";
    return out;
}

// The size is tested once per section of 20 to 39 blocks, so this input can pass the target by a
// whole section, more than the other two do.
std::string MakeFb2() {
    std::string out;
    out.reserve(kInputSize + 1000);
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
           " <description>\n  <title-info>\n   <genre>prose</genre>\n   <author>\n"
           "    <first-name>Антон</first-name>\n    <last-name>Чехов</last-name>\n   </author>\n"
           "   <book-title>Почта</book-title>\n   <lang>ru</lang>\n  </title-info>\n"
           " </description>\n <body>\n";
    Words words;
    int chapter = 0;
    while (out.size() < kInputSize) {
        out += "  <section>\n   <title>\n    <p>Глава " + std::to_string(++chapter) + "</p>\n   </title>\n";
        const std::uint32_t paragraphs = 20 + words.Step() % 20;
        for (std::uint32_t p = 0; p < paragraphs; ++p) {
            // Two values of 25 replace the paragraph: 0 gives a poem of one four-line stanza, 1 an
            // empty line. Both count towards the section's blocks.
            const std::uint32_t kind = words.Step() % 25;
            if (kind == 0) {
                out += "   <poem>\n    <stanza>\n";
                for (int v = 0; v < 4; ++v) {
                    out += "     <v>";
                    AppendSentence(out, words);
                    out += "</v>\n";
                }
                out += "    </stanza>\n   </poem>\n";
                continue;
            }
            if (kind == 1) {
                out += "   <empty-line/>\n";
                continue;
            }
            out += "   <p>";
            const std::uint32_t sentences = 2 + words.Step() % 5;
            for (std::uint32_t s = 0; s < sentences; ++s) {
                switch (words.Step() % 10) {
                    case 0: out += "<emphasis>"; AppendSentence(out, words); out += "</emphasis> "; break;
                    case 1: AppendSentence(out, words); out += "<a xlink:href=\"#n1\" type=\"note\">[1]</a> "; break;
                    default: AppendSentence(out, words); out += ' '; break;
                }
            }
            out += "</p>\n";
        }
        out += "  </section>\n";
    }
    out += " </body>\n <binary id=\"cover.jpg\" content-type=\"image/jpeg\">/9j/4AAQSkZJRgABAQ</binary>\n"
           "</FictionBook>\n";
    return out;
}

// Writes all three inputs when constructed and owns the folder only if it chose the name itself.
class InputFolder {
public:
    InputFolder() {
        // A variable that is set but empty counts as unset; otherwise the inputs would land in the
        // current folder.
        if (const char* kept = std::getenv("QUILLO_CONVERT_BENCH_DIR"); kept && *kept) {
            folder_ = kept;
        } else {
            // The process id keeps runs going on at the same time out of each other's folder.
            folder_ = std::filesystem::temp_directory_path() /
                      ("quillo-convert-bench-" + std::to_string(::getpid()));
            // Only a folder named here is removed at the end. One given by the user stays, with
            // whatever else it holds.
            temporary_ = true;
        }
        std::filesystem::create_directories(folder_);
        // Each text is a temporary freed at the end of its statement, so only one of the three is
        // held in memory at a time.
        Write("utf8.txt", MakeUtf8Text());
        Write("book.html", MakeHtml());
        Write("book.fb2", MakeFb2());
    }
    ~InputFolder() {
        std::error_code ignored;
        // The overload with an error code is used because an exception must not leave a
        // destructor.
        if (temporary_) std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path Path(const char* name) const { return folder_ / name; }

private:
    void Write(const char* name, const std::string& bytes) {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path folder_;
    bool temporary_ = false;
};

// The inputs are made at the first call and shared by all benchmarks, so a run that executes none
// of them writes nothing. The static's destructor does the cleaning up at exit.
const InputFolder& Inputs() {
    static const InputFolder inputs;
    return inputs;
}

template <class ConverterType>
void ConvertWhole(benchmark::State& state, const char* inputName) {
    // The first call generates and writes the files, which takes long; it has to stay before the
    // loop, where no time is counted.
    const std::filesystem::path input = Inputs().Path(inputName);
    const quillo::WideString inputPath = quillo::platform::FromNativePath(input.string());
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(input));
    // One converter serves all iterations, so its construction is not in the figure, and anything
    // it keeps between files is.
    ConverterType converter;
    for (auto _ : state) {
        const quillo::ConvertResult result = converter.ConvertFile(inputPath, u"/dev/null");
        // A failed conversion makes the run report its status text as an error instead of a speed.
        if (!result) state.SkipWithError(quillo::ConvertStatusText(result.status));
    }
    // Counts the bytes read, not those written, so markup that the converter drops still counts as
    // work done.
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_Utf8ToCp1251(benchmark::State& state) { ConvertWhole<quillo::Utf8Converter>(state, "utf8.txt"); }
void BM_HtmlToText(benchmark::State& state) { ConvertWhole<quillo::XmlHtmlConverter>(state, "book.html"); }
void BM_Fb2ToText(benchmark::State& state) { ConvertWhole<quillo::Fb2Converter>(state, "book.fb2"); }

// Wall-clock time includes waiting on reads, which processor time would leave out. Five
// repetitions add mean, median and deviation, so noise can be told from a real change.
BENCHMARK(BM_Utf8ToCp1251)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_HtmlToText)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_Fb2ToText)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
