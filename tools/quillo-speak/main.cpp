// quillo-speak: reads a book aloud into sound files, with all cores, the way the reader speaks it.
//
//   quillo-speak [OPTIONS] BOOK [-o OUT]
//
// Exit status 0 on success; a mistake in the command line gives the usage line and a pointer to
// --help on standard error and status 2; any other failure one line on standard error and
// status 1, and no file left behind.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "export/AudioExport.h"
#include "export/ExportFiles.h"
#include "platform/sound/SoundFileWriter.h"
#include "platform/sound/SoundFormat.h"
#include "platform/synthesis/SpeechWorker.h"
#include "platform/synthesis/SpeechWorkerPool.h"
#include "platform/system/NativePath.h"
#include "platform/system/QuietStandardError.h"
#include "platform/system/SystemPaths.h"
#include "platform/tts/Cp1251.h"
#include "platform/tts/EspeakSynthesizer.h"
#include "platform/tts/ProsodyMapping.h"
#include "platform/tts/VoiceCatalog.h"
#include "store/ConfigFile.h"
#include "support/Version.h"
#include "text/Book.h"
#include "tools/quillo-speak/ProgressLine.h"
#include "tools/quillo-speak/SpeakOptions.h"

namespace {

namespace fs = std::filesystem;

// Repeats limits that ParseSpeakOptions enforces, such as -10 to 10 for the rate and 0 to 10 for
// the volume, so a change there needs one here.
constexpr char kHelp[] =
    "Usage: quillo-speak [OPTIONS] BOOK [-o OUT]\n"
    "Reads BOOK aloud into the sound file OUT, in the voice the reader speaks with, using every\n"
    "core: the book is cut into the chunks the reader speaks (at most 1000 bytes, ending at a\n"
    "sentence end), which worker processes speak at once; their audio is written in book order.\n"
    "\n"
    "BOOK is an 8-bit text book; its code page is detected as the reader does (or given with\n"
    "--code-page). OUT's extension chooses the format: .wav (16-bit PCM), .flac, .ogg (Vorbis),\n"
    "  .opus (24 kHz, about 19 kbit/s), .mp3. OUT defaults to BOOK's name with .opus\n"
    "(war.txt gives war.opus). An existing OUT is replaced only when the book has been spoken\n"
    "whole; OUT may not be BOOK. Each file is tagged with its title, its track number and the\n"
    "voice.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT     the sound file to write\n"
    "  --voice NAME         a voice as Settings > Voice lists it (see --list-voices); default:\n"
    "                       the reader configuration's voice, else the first Russian voice\n"
    "  --rate N, --pitch N  -10 ... 10, as in Settings > Voice (default: the configuration's, 0)\n"
    "  --volume N           0 ... 10 (default: the configuration's, 10)\n"
    "  --code-page CP       Win, DOS, KOI8R or ISO instead of detecting it\n"
    "  --from OFFSET        speak from this byte of the book on (default 0)\n"
    "  --to OFFSET          speak up to this byte, not including it (default: the end)\n"
    "  --split MINUTES      a new file after every MINUTES of audio, at the next sentence end:\n"
    "                       OUT-001.opus, OUT-002.opus ...\n"
    "  --chapters           a new file at each chapter heading (\"Глава 3\", \"Часть II\",\n"
    "                       \"Chapter 12\", \"Part IV\", or a title line of its own between blank\n"
    "                       lines as the converters write it), numbered as with --split\n"
    "  -j, --jobs N         worker processes (default: one per core)\n"
    "  --voice-data DIR     espeak-ng's data folder (default: espeak-ng's own)\n"
    "  --list-voices        list the voices and exit\n"
    "  --progress-lines     for programs: write \"progress DONE TOTAL AUDIO_SECONDS ELAPSED\" lines\n"
    "                       on standard output while speaking, and \"done FILE\" for each file made\n"
    "  -h, --help           show this text and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "The configuration is the reader's quillo.cfg beside this program, else\n"
    "~/.config/quillo/quillo.cfg. On a terminal one line shows the progress: the part of the book\n"
    "done, the audio made, the speed as a multiple of real time and the time left.\n"
    "\n"
    "Exit status: 0 on success, 1 on failure (one line on standard error; nothing is left of the\n"
    "output, and the book is untouched), also after SIGINT, SIGTERM or SIGHUP, 2 for a mistake in\n"
    "the command line.\n";

// The two codes let a calling program tell a run that failed from a command line that has to be
// corrected.
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Returns the code instead of calling exit, so main's locals, the worker pool and the book among
// them, are destroyed on the way out.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quillo-speak: %s\n", message.c_str());
    return kFailure;
}

// As every tool answers a mistake in its command line: the usage line and where to read more.
int UsageMistake() {
    std::fputs("Usage: quillo-speak [OPTIONS] BOOK [-o OUT]\nTry 'quillo-speak --help'.\n", stderr);
    return kUsage;
}

// Signals become a byte in a pipe, which the export's poll wakes up on.
int gSignalPipe[2] = {-1, -1};
// Zero until a signal arrives, then the number of the latest one. It serves both as the stop flag
// the export asks for and as the source of the signal's name in the final message. The volatile
// sig_atomic_t type is what a handler may write while the main code reads.
volatile sig_atomic_t gSignal = 0;

// Runs at arbitrary points of the program, so it keeps to a store and write(), which are allowed
// in a handler; printing or allocating here could deadlock.
void OnSignal(int signal) {
    // Set before the byte is written, so that whoever wakes up on the pipe already finds the flag.
    gSignal = signal;
    const char byte = 1;
    // The result can be dropped: if the pipe is full, unread bytes are there to wake the poll, and
    // if there is no pipe, the flag still stands.
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

void InstallSignals() {
    // Made before the handlers are set, so that OnSignal does not meet a pipe still being created.
    // Non-blocking keeps the handler from hanging on a full pipe, and close-on-exec keeps both
    // ends out of programs started later. If the call fails, both ends are -1 and write() simply
    // fails.
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) gSignalPipe[0] = gSignalPipe[1] = -1;
    // The empty braces zero the flags, so SA_RESTART is off and a blocking call can return early
    // with EINTR when a signal comes.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // A worker gone makes its pipe's write fail instead of ending the export; a file-size limit
    // makes the write that meets it fail, so the export can clean up and say so.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

// The reader's configuration: beside this program, else in the user's configuration folder.
std::optional<quillo::ConfigFile> ReaderConfiguration() {
    // In order of preference: the first regular file found is loaded and the others are ignored,
    // with no merging. With no file at all, the caller gets an empty optional and uses its
    // defaults.
    std::vector<fs::path> candidates;
    const fs::path program = quillo::platform::ToNativePath(quillo::platform::ProgramPath());
    candidates.push_back(program.parent_path() / "quillo.cfg");
    // A variable that is set but empty counts as unset. When XDG_CONFIG_HOME is set, the folder
    // under HOME is not tried, even if the first one holds no quillo.cfg.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        candidates.push_back(fs::path(xdg) / "quillo" / "quillo.cfg");
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        candidates.push_back(fs::path(home) / ".config" / "quillo" / "quillo.cfg");
    }
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        // The overload with an error code gives false where the other would throw, so an
        // unreadable folder just leads to the next candidate.
        if (fs::is_regular_file(candidate, error)) {
            quillo::ConfigFile config;
            config.Load(quillo::platform::FromNativePath(candidate.string()));
            return config;
        }
    }
    return std::nullopt;
}

// Names are compared in CP1251, which is why main converts --voice to it; this is the way back for
// the voice list and the file tags.
std::string Utf8Voice(const std::string& cp1251) { return quillo::platform::SpeechTextToUtf8(cp1251); }

// Tries the configured name, then the first voice with language "419", then the first voice of
// all. The result is null only for an empty list. It points into the caller's vector, which must
// outlive it and stay unchanged.
const quillo::platform::InstalledVoice* ChooseVoice(const std::vector<quillo::platform::InstalledVoice>& voices,
                                                    const std::optional<std::string>& configured) {
    if (configured) {
        // A name that is not found falls through to the defaults. That concerns the
        // configuration's name, because main has already refused an unknown --voice.
        if (const auto* voice = quillo::platform::FindVoice(voices, *configured)) return voice;
    }
    for (const auto& voice : voices) {
        if (voice.language == "419") return &voice;
    }
    return voices.empty() ? nullptr : &voices.front();
}

// ParseSpeakOptions lets only Win, DOS, KOI8R and ISO through, so no other name arrives here from
// the command line.
quillo::CodePage CodePageNamed(const std::string& name) { return quillo::ParseCodePage(name); }

// A bare name such as "war.opus" has an empty parent; "." stands for it, so that the folder checks
// in main get a path they can look up.
std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Compares the files on disk and not the spelling, so "war.txt", "./war.txt" and a link to it
// count as the same. An output that does not exist yet gives false.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// Drops the folder and the last extension: "/books/war.txt" gives "war", and "a.b.txt" gives
// "a.b".
std::string BookTitle(const std::string& book) { return fs::path(book).stem().string(); }

}  // namespace

// Goes through the arguments, voices, settings, book and output in turn, and starts the workers
// only when these have passed. A mistake in any of them therefore ends the run before there are
// processes to stop.
int main(int argc, char** argv) {
    // The pool is given this program's own path, so a worker is the same program started with this
    // single argument. The test has to come before option parsing and any output, because the
    // worker's standard input and output are handed to RunSpeechWorker.
    if (argc == 2 && std::string(argv[1]) == quillo::platform::kSpeechWorkerArgument) {
        return quillo::platform::RunSpeechWorker(STDIN_FILENO, STDOUT_FILENO);
    }
    // Before anything else: espeak-ng's start already makes files (its sound server's shared
    // memory), which a file-size limit must not turn into a kill.
    InstallSignals();
    const quillo::speak::ParsedOptions parsed = quillo::speak::ParseSpeakOptions(argc, argv);
    const quillo::speak::SpeakOptions& options = parsed.options;
    // A mistake anywhere outweighs help and version, so "--help --bogus" gives the usage line and
    // status 2. With both switches, help wins.
    if (options.help && parsed.mistake.empty()) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (options.version && parsed.mistake.empty()) {
        std::printf("quillo-speak %s\n", quillo::kVersion);
        return 0;
    }
    if (!parsed.mistake.empty()) return UsageMistake();

    // The voices, and the data folder the workers are to use.
    quillo::platform::EspeakSynthesizer* synthesizer = nullptr;
    {
        // Lives only in this block, so standard error is back to normal before the Fail calls
        // below write to it.
        const quillo::platform::QuietStandardError quiet;
        synthesizer = quillo::platform::EspeakSynthesizer::Instance(options.voiceData);
    }
    // A missing synthesizer becomes an empty list, so the one check below covers both cases. Past
    // that check synthesizer is not null, and the worker setup relies on it.
    const std::vector<quillo::platform::InstalledVoice> voices =
        synthesizer ? synthesizer->Voices() : std::vector<quillo::platform::InstalledVoice>();
    if (voices.empty()) {
        return Fail(options.voiceData.empty() ? "no voice data: espeak-ng's data (espeak-ng-data) is not installed"
                                              : "no voice data in " + options.voiceData);
    }
    // Has to wait until the synthesizer is loaded, since that is where the list comes from; no
    // book or configuration is needed. A tab separates name and language, as names may contain
    // spaces.
    if (options.listVoices) {
        for (const auto& voice : voices) std::printf("%s\t%s\n", Utf8Voice(voice.name).c_str(), voice.language.c_str());
        return 0;
    }

    const std::optional<quillo::ConfigFile> config = ReaderConfiguration();
    // A missing configuration looks the same to the callers as a missing key, so value_or below
    // supplies the default for both.
    const auto configInt = [&config](const char* key) {
        return config ? config->GetInt(key) : std::optional<std::int32_t>();
    };
    std::optional<std::string> wantedVoice = config ? config->GetText("Voice") : std::nullopt;
    if (options.voice) {
        wantedVoice = quillo::platform::Utf8ToCp1251(*options.voice);
        // A voice asked for by name has to exist, unlike the configured one, which may be replaced
        // by a default. A name that cannot be converted to CP1251 is treated as unknown too.
        if (!wantedVoice || !quillo::platform::FindVoice(voices, *wantedVoice)) {
            return Fail("no voice is named " + *options.voice + " ('quillo-speak --list-voices' lists them)");
        }
    }
    // Cannot be null, because an empty list has already ended the run.
    const quillo::platform::InstalledVoice* voice = ChooseVoice(voices, wantedVoice);
    // Stored numbers keep their low 8 bits, as the reader reads them.
    const std::int32_t rate = options.rate ? *options.rate : static_cast<std::int8_t>(configInt("Rate").value_or(0));
    // The byte is signed, so a stored 251 is read as 251 - 256 = -5. A value from the command line
    // skips the cast, since its range was checked during parsing.
    const std::int32_t pitch = options.pitch ? *options.pitch : static_cast<std::int8_t>(configInt("Pitch").value_or(0));
    // The byte is unsigned here, as volume has no negative side: a stored 266 is read as 266 - 256
    // = 10.
    const std::int32_t volume =
        options.volume ? *options.volume : static_cast<std::uint8_t>(configInt("Volume").value_or(10));

    // The book.
    quillo::Book book;
    book.bookPath = quillo::platform::FromNativePath(options.book);
    // Shared by the file checks below so that they report through their result instead of
    // throwing.
    std::error_code fsError;
    // The checks run from general to special, so a wrong name, a folder given as the book and a
    // file that will not open each get a message of their own.
    if (!fs::exists(options.book, fsError)) return Fail("cannot read " + options.book + ": no such file");
    if (!fs::is_regular_file(options.book, fsError)) return Fail("not a regular file: " + options.book);
    if (!book.file.Open(book.bookPath, u"rb")) return Fail("cannot read " + options.book);
    // Has to come before the range checks: with a size of 0 the default start of 0 would be
    // reported as a wrong --from.
    if (book.Size() == 0) return Fail("the book " + options.book + " is empty");
    // A code page given by the user skips the detection, and with it the refusal of UTF-8 text.
    if (options.codePage) {
        quillo::SetSourceCodePage(book, CodePageNamed(*options.codePage));
    } else if (quillo::DetectBookCodePage(book).message == quillo::DetectionMessage::kUtf8) {
        return Fail(options.book + " is UTF-8 text; make it a book first: quillo-convert utf8 " + options.book);
    }
    const std::int64_t from = options.from.value_or(0);
    const std::int64_t to = options.to.value_or(book.Size());
    // The parser could only compare the two offsets with each other; the size is known from here
    // on. Together with the next check this leaves from below the size and to at most equal to it.
    if (from >= book.Size()) {
        return Fail("--from " + std::to_string(from) + " is not inside the book (" + std::to_string(book.Size()) + " bytes)");
    }
    // An offset equal to the size is allowed, because the end is exclusive.
    if (to > book.Size()) {
        return Fail("--to " + std::to_string(to) + " is past the book's end (" + std::to_string(book.Size()) + " bytes)");
    }

    // The output.
    const std::string output = options.output.empty() ? quillo::speak::DefaultOutputFor(options.book) : options.output;
    // The extension alone decides the format, and it is looked up before the workers start so that
    // a typing mistake costs no time.
    const std::optional<quillo::platform::SoundFormat> format = quillo::platform::SoundFormatForPath(output);
    if (!format) return Fail("unknown sound file extension in " + output + " (use " + quillo::platform::SoundExtensionList() + ")");
    const std::string folder = FolderOf(output);
    if (!fs::is_directory(folder, fsError)) return Fail("the folder " + folder + " does not exist");
    // The folder itself has to be writable, even if OUT exists and is writable, because new files
    // are created in it.
    if (::access(folder.c_str(), W_OK) != 0) return Fail("cannot write in the folder " + folder + ": " + std::strerror(errno));
    if (fs::is_directory(output, fsError)) return Fail(output + " is a folder");
    const bool numbered = options.chapters || options.splitMinutes > 0.0;
    // With numbering, the first file has a different name from OUT, so that name is compared as
    // well: a book called war-001.opus would collide with -o war.opus --split 10.
    if (SameFile(output, options.book) ||
        (numbered && (SameFile(quillo::NumberedOutputPath(output, 1), options.book)))) {
        return Fail("the output " + output + " is the book itself; nothing was changed");
    }

    // hardware_concurrency may return 0 when the number is unknown, and the maximum turns that
    // into one worker. The literal is unsigned because std::max needs both arguments of the same
    // type.
    const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    quillo::platform::WorkerSetup setup;
    // Taken from the loaded synthesizer and not from the option, which may be empty, so the
    // workers use the same data the voice was chosen from.
    setup.dataPath = synthesizer->DataFolder();
    setup.espeakVoice = voice->espeakName;
    // The settings' scales are converted to espeak-ng's only for the workers; rate, pitch and
    // volume themselves stay as the user knows them for the comment tag below.
    setup.wordsPerMinute = quillo::platform::EspeakRate(rate);
    setup.pitch = quillo::platform::EspeakPitch(pitch);
    setup.volume = quillo::platform::EspeakVolume(volume);
    quillo::platform::SpeechWorkerPool pool;
    const std::string program = quillo::platform::ToNativePath(quillo::platform::ProgramPath());
    if (!pool.Start(program, jobs, setup)) {
        // A signal during the start can be the reason it failed, so the flag is looked at before
        // the pool's own error.
        if (gSignal != 0) return Fail("interrupted; nothing was written");
        return Fail(pool.Error());
    }

    quillo::ExportRequest request;
    request.from = from;
    request.to = to;
    request.chapters = options.chapters;
    request.splitMinutes = options.splitMinutes;
    request.outputPath = output;
    // Processes running at the same time have different ids, so two exports into one folder get
    // different tokens.
    request.temporaryToken = std::to_string(::getpid());
    request.bookTitle = BookTitle(options.book);
    request.voiceName = Utf8Voice(voice->name);
    request.comment = "Read by espeak-ng, voice " + request.voiceName + ", rate " + std::to_string(rate) + ", pitch " +
                      std::to_string(pitch) + ", volume " + std::to_string(volume);
    request.software = std::string("quillo-speak ") + quillo::kVersion;
    // Copied out of the optional so that the factory below can capture it by value.
    const quillo::platform::SoundFormat chosen = *format;
    // The factory lets the export open a sound file from a path, tags and a sample rate without
    // knowing the format, which is fixed here. The book and the pool are declared earlier in main
    // and so outlive the exporter.
    quillo::AudioExport exporter(book, request, pool,
                                 [chosen](const std::string& path, const quillo::platform::SoundTags& tags, int sampleRate,
                                          std::string& error) -> std::unique_ptr<quillo::platform::SoundSink> {
                                     return quillo::platform::SoundFileWriter::CreateNew(path, chosen, sampleRate, tags, error);
                                 });
    // Standard error is tested because the progress line goes there; it still shows when standard
    // output is redirected.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    quillo::speak::ProgressLine line;
    if (terminal || options.progressLines) {
        // The callback refers to locals of main, which is sound because they live until after Run
        // returns. The last argument differs by audience: 250 when a terminal is watched, else
        // 100.
        exporter.OnProgress(
            [&](const quillo::ExportProgress& progress) {
                if (terminal) line.Show(progress, stderr);
                if (options.progressLines) {
                    std::printf("progress %lld %lld %.3f %.3f\n", static_cast<long long>(progress.bookDone),
                                static_cast<long long>(progress.bookTotal), progress.audioSeconds, progress.elapsedSeconds);
                    // Output into a pipe is buffered in blocks, so without the flush a program
                    // reading these lines would get them late and in bursts.
                    std::fflush(stdout);
                }
            },
            terminal ? 250 : 100);
    }
    // The two arguments work together: the byte in the pipe wakes the export from its poll, and
    // the function then tells it that a signal is the reason to stop.
    const quillo::ExportResult result = exporter.Run([] { return gSignal != 0; }, gSignalPipe[0]);
    pool.Stop();
    // Comes before the messages below, so that an error starts on a line of its own and not behind
    // the progress text.
    if (terminal) line.End(stderr);
    // Looked at before result.ok so that a stop by signal is named as such. The stop function
    // gives true only once gSignal is set, so strsignal has a real number to name.
    if (result.cancelled) {
        return Fail(std::string("stopped by ") + strsignal(gSignal) + "; no file was left");
    }
    if (!result.ok) return Fail(result.error + "; no file was left");
    // Printed only after success, so a calling program can take a "done" line as the sign that the
    // file is complete.
    if (options.progressLines) {
        for (const std::string& file : result.files) std::printf("done %s\n", file.c_str());
    }
    return 0;
}
