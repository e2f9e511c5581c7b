#include "platform/sdl/stop_signals.hpp"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace drownlight {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long the program has to end by itself before it is ended.
constexpr auto kGrace = std::chrono::milliseconds(1000);

std::atomic<int> stopSignal{0};
std::atomic<int> uninterruptible{0};
int wakePipe[2] = {-1, -1};

void OnStopSignal(int number) {
    const int saved = errno;
    int expected = 0;
    stopSignal.compare_exchange_strong(expected, number);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

// The parent process of `pid` as /proc tells it, or -1.
long ParentOf(const char* pid) {
    const std::string path = std::string("/proc/") + pid + "/stat";
    FILE* file = std::fopen(path.c_str(), "re");
    if (!file) return -1;
    char buffer[512];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[n] = '\0';
    // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
    const std::string stat(buffer);
    const std::size_t close = stat.rfind(')');
    long parent = -1;
    if (close == std::string::npos ||
        std::sscanf(stat.c_str() + close + 1, " %*c %ld", &parent) != 1)
        return -1;
    return parent;
}

// Ends every child process; with `reap`, waits for each, so that none is left behind.
void KillChildren(bool reap) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return;
    const long self = ::getpid();
    while (const dirent* entry = ::readdir(proc)) {
        const char* name = entry->d_name;
        if (name[0] < '1' || name[0] > '9') continue;
        // A child keeps our handlers until it runs another program: only SIGKILL surely ends it.
        if (ParentOf(name) != self) continue;
        const pid_t child = static_cast<pid_t>(std::atol(name));
        ::kill(child, SIGKILL);
        // Reaped here (unless the main thread waits for it too), so none is left behind.
        if (reap) ::waitpid(child, nullptr, 0);
    }
    ::closedir(proc);
}

// Waits for a stop signal, then gives the main loop its grace (none while it waits on
// something it cannot break off) and ends the program if it is still running.
void Enforce() {
    char byte = 0;
    while (::read(wakePipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    const auto deadline = std::chrono::steady_clock::now() + kGrace;
    while (uninterruptible.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EndProgramNow(StopStatus());
}

}  // namespace

void CatchStopSignals() {
    if (wakePipe[0] >= 0 || ::pipe2(wakePipe, O_CLOEXEC) != 0) return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kStopSignals) ::sigaction(number, &action, nullptr);
    std::thread(Enforce).detach();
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

void EndProgramNow(int status) {
    KillChildren(true);
    std::fflush(stderr);
    ::_exit(status);
}

UninterruptibleWait::UninterruptibleWait() {
    ++uninterruptible;
}

UninterruptibleWait::~UninterruptibleWait() {
    --uninterruptible;
}

}  // namespace drownlight
