#include "platform/ui/TypeAhead.h"

#include <algorithm>

#include "platform/ui/TextCase.h"

namespace quillo::platform {

TypeAhead::Search TypeAhead::Type(char16_t ch, std::uint64_t nowMs) {
    if (typed_.empty() || nowMs < lastMs_ || nowMs - lastMs_ > kPauseMs) typed_.clear();
    lastMs_ = nowMs;
    typed_ += ch;
    const bool repeated = std::all_of(typed_.begin(), typed_.end(),
                                      [&](char16_t c) { return FoldCase(c) == FoldCase(typed_.front()); });
    // "ааа" steps on through the names that start with "а"; any other prefix of two letters or
    // more may be matched by the name selected now.
    if (repeated) return {std::u16string(1, ch), true};
    return {typed_, false};
}

}  // namespace quillo::platform
