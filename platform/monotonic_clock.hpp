// The machine's monotonic clock, and sleeps to an absolute reading of it: a sleep to a deadline
// does not add up the small oversleeps of relative sleeps. The desktop program's timer loop and
// sound player count on it.
#pragma once

#include <cstdint>

namespace drownlight {

std::int64_t MonotonicNs();
inline std::int64_t MonotonicMs() {
    return MonotonicNs() / 1000000;
}
// Returns at or after the deadline (a MonotonicNs reading); at once when it has passed.
void SleepUntilNs(std::int64_t deadlineNs);

}  // namespace drownlight
