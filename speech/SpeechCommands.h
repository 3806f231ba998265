// The speech commands of the reader window: Speak, Pause and Stop, and the handling of the
// engine's notification (message kSpeechNotifyMessage) that moves reading aloud on from one chunk
// and one page to the next.
//
// Reading aloud never holds the book in memory: each chunk is read from the book file at the
// speech cursor, at most kSpeechChunkSize bytes cut after the last sentence end, and handed to the
// engine. When the engine says a chunk was spoken to its end the next one follows, and the page
// turns as the speech passes its end, until the end of the book or a stop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "command/ReaderContext.h"
#include "support/Strings.h"

namespace quillo {

struct Book;

// How many bytes of the book one chunk holds at most, and how far a page that begins inside a
// word is looked into for the word's end.
inline constexpr std::int32_t kSpeechChunkSize = 1000;
inline constexpr std::int32_t kSpeechWordLookAhead = 50;

// How many bytes of chunk go to the engine: up to and with its last sentence end, that is ".",
// "!" or "?" followed by a space, tab, CR or LF (taken along, and an LF after that CR too). A
// sentence end at the first or last byte does not count; without one the chunk goes whole.
std::size_t SentenceCutLength(const NarrowString& chunk);

// Where speaking a page that starts at pageStart begins: the page start itself, unless the page
// begins inside a word; then one byte after the first space, tab, CR or LF among its first 50
// bytes (or the page start when there is none).
std::int32_t SpeakStart(Book& book, std::int32_t pageStart);

// The commands act only with an open, non-empty book and a bound engine; otherwise they do
// nothing and show nothing.
bool CanSpeak(ReaderContext& context);

// What the engine says it is doing; idle without an engine.
enum class SpeechActivity { kIdle, kSpeaking, kPaused };
SpeechActivity CurrentSpeechActivity(ReaderContext& context);

// The commands.
void SpeakCommand(ReaderContext& context);
void PauseCommand(ReaderContext& context);
void StopCommand(ReaderContext& context);

// Stops speech when a book is open and not empty and an engine is bound; the end of the chunk
// that was cut short hands over no further chunk.
void StopSpeech(ReaderContext& context);

// Reads the chunk at the speech cursor and hands it to the engine (resumes paused speech and
// leaves speech that goes on alone).
void SpeakNextChunk(ReaderContext& context);

// What the user is told, in an error box, when the engine stopped working under its speech (its
// synthesizer crashed or hung): speech has ended, the reader and its book go on.
extern const char kSpeechEngineStoppedMessage[];  // "the speech engine stopped"

// The engine's notification reached the window: every queued event is taken in this one run, then
// each is acted on in the order it came. An engine that stopped working ends reading aloud with
// kSpeechEngineStoppedMessage, once.
void HandleSpeechNotification(ReaderContext& context);

}  // namespace quillo
