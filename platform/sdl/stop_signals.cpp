#include "platform/sdl/stop_signals.hpp"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace drownlight {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long the program has to end by itself before it is ended.
constexpr int kGraceMs = 1000;

// Lock-free, so the handlers may touch them.
std::atomic<int> stopSignal{0};
std::atomic<int> uninterruptible{0};
int wakePipe[2] = {-1, -1};

// Everything from here to the handlers uses only system calls: it runs inside them.

// The number at the start of `text`, or -1.
long Number(const char* text) {
    if (*text < '0' || *text > '9') return -1;
    long n = 0;
    for (; *text >= '0' && *text <= '9'; ++text) n = n * 10 + (*text - '0');
    return n;
}

// The parent process of process `pid` as /proc tells it, or -1.
long ParentOf(const char* pid) {
    char path[64] = "/proc/";
    std::size_t at = 6;
    for (const char* c = pid; *c && at < sizeof path - 6; ++c) path[at++] = *c;
    for (const char* c = "/stat"; *c; ++c) path[at++] = *c;
    path[at] = '\0';
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return -1;
    char stat[512];
    const ssize_t n = ::read(file, stat, sizeof stat - 1);
    ::close(file);
    if (n <= 0) return -1;
    stat[n] = '\0';
    // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
    const char* close = nullptr;
    for (const char* c = stat; *c; ++c)
        if (*c == ')') close = c;
    if (!close || close[1] != ' ' || !close[2] || close[3] != ' ') return -1;
    return Number(close + 4);
}

// Ends every child process; with `reap`, waits for each, so that none is left behind.
void KillChildren(bool reap) {
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return;
    const long self = ::getpid();
    alignas(dirent64) char entries[4096];
    for (ssize_t n; (n = ::getdents64(proc, entries, sizeof entries)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            const long pid = Number(entry->d_name);
            // A child keeps our handlers until it runs another program: only SIGKILL surely
            // ends it.
            if (pid <= 0 || ParentOf(entry->d_name) != self) continue;
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            // Reaped here (unless the main thread waits for it too), so none is left behind.
            if (reap) ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
        }
    }
    ::close(proc);
}

[[noreturn]] void EndFromHandler(int status) {
    KillChildren(true);
    ::_exit(status);
}

// The first stop signal wakes the main loop, which takes it as a close request, and starts the
// grace. A stop signal while the program waits on something it cannot break off (the message
// box) ends it at once.
void OnStopSignal(int number) {
    const int saved = errno;
    int expected = 0;
    const bool first = stopSignal.compare_exchange_strong(expected, number);
    if (uninterruptible.load() > 0) EndFromHandler(StopStatus());
    if (first) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
        itimerval grace{};
        grace.it_value.tv_sec = kGraceMs / 1000;
        grace.it_value.tv_usec = kGraceMs % 1000 * 1000;
        ::setitimer(ITIMER_REAL, &grace, nullptr);
    }
    errno = saved;
}

// The grace is over and the program still runs (one of the game's sequences runs on).
void OnGraceOver(int) {
    EndFromHandler(StopStatus());
}

}  // namespace

void CatchStopSignals() {
    if (wakePipe[0] >= 0 || ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = OnGraceOver;
    ::sigaction(SIGALRM, &action, nullptr);
    // The grace's alarm and other stop signals wait while a stop signal is handled.
    sigaddset(&action.sa_mask, SIGALRM);
    for (int number : kStopSignals) sigaddset(&action.sa_mask, number);
    action.sa_handler = OnStopSignal;
    for (int number : kStopSignals) ::sigaction(number, &action, nullptr);
}

int StopSignal() {
    return stopSignal.load();
}

int StopStatus() {
    return StopSignal() == SIGINT ? 128 + SIGINT : 0;
}

void KillChildProcesses() {
    KillChildren(false);
}

int StopSignalWakeFd() {
    return wakePipe[0];
}

void TakeStopSignalWake() {
    char bytes[16];
    if (wakePipe[0] >= 0)
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
}

void EndProgramNow(int status) {
    std::fflush(stderr);
    EndFromHandler(status);
}

UninterruptibleWait::UninterruptibleWait() {
    ++uninterruptible;
    // A stop signal that came before the wait ends the program now, as one during it would.
    if (StopSignal() != 0) EndProgramNow(StopStatus());
}

UninterruptibleWait::~UninterruptibleWait() {
    --uninterruptible;
}

}  // namespace drownlight
