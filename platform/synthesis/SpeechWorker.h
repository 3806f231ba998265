// The speech worker: a process of its own that holds one espeak-ng (espeak-ng keeps its state in
// globals, so one process can run only one) and speaks the texts an export sends it.
//
// espeak-ng also carries state from one text into the next: the same text comes out a few samples
// longer or shorter, and different, after another one. An export must give the same samples
// whichever worker speaks a chunk and whatever it spoke before, so the worker sets espeak-ng up
// once, voice and parameters loaded, and then speaks every text in a child forked from that state:
// each text starts from the very same memory. A fork of a process this size costs far less than
// the synthesis of a chunk.
#pragma once

#include "platform/synthesis/WorkerProtocol.h"

namespace quillo::platform {

// Runs the worker on the two pipe ends (see WorkerProtocol.h) until the job pipe is closed. The
// exit status for the process: 0 after a clean end, 1 when espeak-ng or the voice cannot be set up
// (a kError frame has said why) or the pipes broke.
int RunSpeechWorker(int jobFd, int resultFd);

// The live worker the reader speaks through, once a kSetup without a voice has come (reader holds
// what arrived after it): espeak-ng in this process, the texts spoken one after another as they
// come, each with its voice, their word starts sent with the audio. Ends with the job pipe.
int RunLiveSpeechWorker(const WorkerSetup& setup, int jobFd, int resultFd, FrameReader& reader);

}  // namespace quillo::platform
