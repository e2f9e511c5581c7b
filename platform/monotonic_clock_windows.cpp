// The clock and its sleeps on Windows. The steady clock reads the performance counter. A sleep
// waits on a waitable timer of high resolution where Windows has them (10, version 1803 on);
// elsewhere on an ordinary one, which keeps to the millisecond period SDL asks the system for.
#include <windows.h>

#include <chrono>

#include "platform/monotonic_clock.hpp"

namespace drownlight {

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// One timer for each thread that sleeps (the game's, the sound's); it lives as long as the
// thread.
struct SleepTimer {
    HANDLE handle = nullptr;
    SleepTimer() {
        handle = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
        if (!handle) handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    ~SleepTimer() {
        if (handle) CloseHandle(handle);
    }
    SleepTimer(const SleepTimer&) = delete;
    SleepTimer& operator=(const SleepTimer&) = delete;
};

}  // namespace

std::int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepUntilNs(std::int64_t deadlineNs) {
    thread_local SleepTimer timer;
    // The timer takes a wait relative to now in 100 ns steps; it may wake a little early on
    // some systems, so the deadline is checked again.
    for (std::int64_t now = MonotonicNs(); now < deadlineNs; now = MonotonicNs()) {
        LARGE_INTEGER due;
        due.QuadPart = -((deadlineNs - now + 99) / 100);
        if (!timer.handle || !SetWaitableTimer(timer.handle, &due, 0, nullptr, nullptr, FALSE) ||
            WaitForSingleObject(timer.handle, INFINITE) != WAIT_OBJECT_0)
            Sleep(static_cast<DWORD>((deadlineNs - now + 999999) / 1000000));
    }
}

}  // namespace drownlight
