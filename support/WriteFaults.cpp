/*
 * Numbers write steps with one process-wide atomic counter and compares each with the armed step,
 * after the observer has seen it.
 */
#include "support/WriteFaults.h"

#include <atomic>

namespace quillo {

namespace {

std::atomic<std::uint64_t> gSteps{0};
std::atomic<std::uint64_t> gFailingStep{0};
std::atomic<WriteStepObserver> gObserver{nullptr};

}  // namespace

void FailWriteStep(std::uint64_t step) {
    gSteps.store(0);
    gFailingStep.store(step);
}

std::uint64_t WriteStepsCounted() { return gSteps.load(); }

// An armed step stays armed and is now counted from here.
void ResetWriteSteps() { gSteps.store(0); }

void ObserveWriteSteps(WriteStepObserver observer) { gObserver.store(observer); }

bool WriteStepFails() {
    // fetch_add returns the old count, so the first step is 1 and 0 can mean disarmed.
    const std::uint64_t step = gSteps.fetch_add(1, std::memory_order_relaxed) + 1;
    if (const WriteStepObserver observer = gObserver.load(std::memory_order_relaxed)) observer(step);
    const std::uint64_t failing = gFailingStep.load(std::memory_order_relaxed);
    return failing != 0 && step == failing;
}

}  // namespace quillo
