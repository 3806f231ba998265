// Injected write failures, for the tests of what a failed save leaves behind. Every write the
// file wrapper makes to the disk counts as one step: each run of bytes handed to the stream, each
// flush, each request to put a file on disk, and the rename that ends a save. When a failure is
// armed, the step with that number fails as a full disk would, without touching the file, and the
// counting goes on, so a test can make the n-th write of a save fail for every n.
//
// Nothing is armed in a normal run; the check is then one relaxed atomic load per write.
#pragma once

#include <cstdint>

namespace quillo {

// Makes the step numbered `step` from now fail (1 is the next write); 0 disarms.
void FailWriteStep(std::uint64_t step);
// Write steps counted since the last FailWriteStep or ResetWriteSteps.
std::uint64_t WriteStepsCounted();
void ResetWriteSteps();

// Called at every write step, before the write, with the step's number: a test looks at the disk
// as it is in the middle of a save. Nothing (the default) to stop observing.
using WriteStepObserver = void (*)(std::uint64_t step);
void ObserveWriteSteps(WriteStepObserver observer);

// Counts one write step; true when this step is the one that must fail.
bool WriteStepFails();

}  // namespace quillo
