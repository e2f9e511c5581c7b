#include "platform/key_repeat.hpp"

#include <algorithm>

namespace drownlight {

void KeyRepeat::Set(int delayMs, int intervalMs) {
    enabled_ = true;
    delayMs_ = std::max(delayMs, 0);
    // An interval of 0 would repeat at every check; one millisecond is the fastest we keep.
    intervalMs_ = std::max(intervalMs, 1);
}

void KeyRepeat::Press(int virtualKey, std::int64_t nowMs) {
    if (virtualKey == 0) return;
    held_ = virtualKey;
    next_ = nowMs + delayMs_;
}

void KeyRepeat::Release(int virtualKey) {
    // Releasing another key leaves the repeating one going, as a keyboard does.
    if (virtualKey == held_) held_ = 0;
}

int KeyRepeat::Due(std::int64_t nowMs) {
    if (!enabled_ || held_ == 0 || nowMs < next_) return 0;
    next_ += intervalMs_;
    if (next_ <= nowMs) next_ = nowMs + intervalMs_;  // we were late: start again from now
    return held_;
}

std::int64_t KeyRepeat::Deadline() const {
    return enabled_ && held_ != 0 ? next_ : -1;
}

}  // namespace drownlight
