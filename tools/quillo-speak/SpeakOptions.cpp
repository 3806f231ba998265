/*
 * Turns the argument list into a SpeakOptions value or a message about the first mistake, without
 * printing or opening anything. One pass over the arguments sorts them into the book, plain
 * switches and options with a value, whose values are checked on the spot. Checks that need
 * several options together wait until the pass is over. DefaultOutputFor stands apart and works on
 * the path's text alone.
 */
#include "tools/quillo-speak/SpeakOptions.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace quillo::speak {

namespace {

// The whole text has to be the number: "12x" stops at the x and fails, and so do "+5" and " 5",
// since from_chars skips neither a plus sign nor spaces. On failure value may already have been
// changed, so callers must not use it then.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty();
}

// The character filter also shuts out signs and exponents, such as "-5" and "1e3". "1.2.3" passes
// it but fails in ParseNumber, which stops at the second dot; "0" fails the last test.
bool ParseMinutes(std::string_view text, double& value) {
    // from_chars for doubles also takes "inf" and "nan", which are no lengths.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    return ParseNumber(text, value) && value > 0.0;
}

}  // namespace

ParsedOptions ParseSpeakOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    SpeakOptions& o = parsed.options;
    // Returns a copy of parsed, so the options read so far travel with the message.
    const auto fail = [&parsed](std::string message) {
        if (parsed.mistake.empty()) parsed.mistake = std::move(message);
        return parsed;
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" has fewer than two characters and so counts as a book name. After "--" a name
        // such as "-war.txt" does too.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (!o.book.empty()) return fail("more than one book: " + std::string(arg));
            o.book = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        if (arg == "--chapters") {
            o.chapters = true;
            continue;
        }
        if (arg == "--list-voices") {
            o.listVoices = true;
            continue;
        }
        if (arg == "--progress-lines") {
            o.progressLines = true;
            continue;
        }
        // Every other option takes a value, as "--name VALUE" or "--name=VALUE".
        std::string_view name = arg;
        std::string_view value;
        bool haveValue = false;
        // Only long options are split, and at the first '=': "--output=a=b.opus" gives "a=b.opus",
        // while "-o=x" stays whole and is reported as unknown.
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            haveValue = true;
        } else if (i + 1 < argc) {
            // Only a look ahead; the index moves in takeValue, once the name is known to take a
            // value.
            value = argv[i + 1];
        }
        // A value may start with '-', which "--rate -5" needs.
        const auto takeValue = [&]() -> bool {
            if (haveValue) return true;
            if (i + 1 >= argc) return false;
            ++i;
            return true;
        };
        const std::string option(name);
        // Has to match the chain of branches below: a name missing here is refused as unknown, and
        // one missing there would have its value swallowed without effect.
        static constexpr const char* kValued[] = {"-o", "--output", "--voice", "--rate", "--pitch", "--volume",
                                                  "--code-page", "--from", "--to", "--split", "-j", "--jobs",
                                                  "--voice-data"};
        bool known = false;
        for (const char* valued : kValued) known = known || option == valued;
        if (!known) return fail("unknown option " + std::string(arg));
        if (!takeValue()) return fail("the option " + option + " needs a value");
        const std::string text(value);
        if (option == "-o" || option == "--output") {
            o.output = text;
        } else if (option == "--voice") {
            o.voice = text;
        } else if (option == "--voice-data") {
            o.voiceData = text;
        } else if (option == "--code-page") {
            if (text != "Win" && text != "DOS" && text != "KOI8R" && text != "ISO") {
                return fail("--code-page takes Win, DOS, KOI8R or ISO, not " + text);
            }
            o.codePage = text;
        } else if (option == "--rate" || option == "--pitch" || option == "--volume") {
            std::int32_t number = 0;
            const bool isVolume = option == "--volume";
            // Volume has no negative side, so its range is 0 to 10 and the other two run from -10
            // to 10.
            const std::int32_t low = isVolume ? 0 : -10;
            if (!ParseNumber(value, number) || number < low || number > 10) {
                return fail(option + " takes a whole number from " + std::to_string(low) + " to 10, not " + text);
            }
            (option == "--rate" ? o.rate : option == "--pitch" ? o.pitch : o.volume) = number;
        } else if (option == "--from" || option == "--to") {
            std::int64_t offset = 0;
            if (!ParseNumber(value, offset) || offset < 0) return fail(option + " takes a byte offset, not " + text);
            (option == "--from" ? o.from : o.to) = offset;
        } else if (option == "--split") {
            if (!ParseMinutes(value, o.splitMinutes)) return fail("--split takes a number of minutes above 0, not " + text);
        } else if (option == "-j" || option == "--jobs") {
            // Writing 0 is refused, although 0 is the field's default for one worker per core.
            if (!ParseNumber(value, o.jobs) || o.jobs < 1 || o.jobs > 256) {
                return fail(option + " takes a number of workers from 1 to 256, not " + text);
            }
        }
    }
    // These requests need no book, so the checks below must not get in their way.
    if (o.help || o.version || o.listVoices) return parsed;
    if (o.book.empty()) return fail("no book given");
    // The end is exclusive, so --from 100 --to 100 would cover nothing. The book's size is unknown
    // here; main checks against it.
    if (o.from && o.to && *o.to <= *o.from) return fail("--to must lie after --from");
    return parsed;
}

std::string DefaultOutputFor(const std::string& book) {
    const std::size_t slash = book.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = book.rfind('.');
    // The dot has to lie after the name's first character to start an extension. In "dir.d/war"
    // the dot is at 3 and the name starts at 6, so the result is "dir.d/war.opus"; ".war" likewise
    // gives ".war.opus".
    const std::string stem = dot == std::string::npos || dot <= nameStart ? book : book.substr(0, dot);
    return stem + ".opus";
}

}  // namespace quillo::speak
