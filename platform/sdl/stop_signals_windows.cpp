// Stop requests on Windows: Ctrl+C and Ctrl+Break in the console the program was started from,
// the console closed, a logoff or a shutdown, each reported by the console control handler (a
// close from the desktop reaches SDL as a close request of its own). The handler runs on a
// thread of its own: it wakes the main loop, gives it its grace and then ends the program, as
// the POSIX signals do (Windows would end it after the handler returned anyway).
#include <SDL.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "platform/sdl/stop_signals.hpp"

namespace drownlight {

namespace {

constexpr auto kGrace = std::chrono::milliseconds(1000);

std::atomic<int> stopSignal{0};
std::atomic<int> uninterruptible{0};

// The POSIX signal each event stands for, as StopSignal reports it.
int SignalOf(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            return SIGINT;
        case CTRL_CLOSE_EVENT:
            return 1;  // SIGHUP: the terminal went away
        default:
            return SIGTERM;  // logoff, shutdown
    }
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    int expected = 0;
    stopSignal.compare_exchange_strong(expected, SignalOf(event));
    // Any event wakes the main loop from its wait for events; it sees the stop there.
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
    const auto deadline = std::chrono::steady_clock::now() + kGrace;
    while (uninterruptible.load() == 0 && std::chrono::steady_clock::now() < deadline) Sleep(10);
    EndProgramNow(StopStatus());
}

}  // namespace

void CatchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int StopSignal() {
    return stopSignal.load();
}

int StopStatus() {
    return StopSignal() == SIGINT ? 128 + SIGINT : 0;
}

// The handler wakes the main loop with an event of SDL's: there is no pipe to wait on.
int StopSignalWakeFd() {
    return -1;
}

void TakeStopSignalWake() {}

// SDL's message box on Windows is the program's own window, in its own process: there are no
// child processes to end.
void KillChildProcesses() {}

void EndProgramNow(int status) {
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    ExitProcess(static_cast<UINT>(status));  // not reached
}

UninterruptibleWait::UninterruptibleWait() {
    ++uninterruptible;
}

UninterruptibleWait::~UninterruptibleWait() {
    --uninterruptible;
}

}  // namespace drownlight
