/*
 * On X, finds the socket of a window's display connection and sleeps on it with ppoll, so a wait
 * for events never goes through SDL's own wait.
 */
#include "platform/sdl/sdl_event_wait.hpp"

#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>
#include <ctime>

namespace drownlight {

int DisplaySocket(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    // A window on any other system, or a null window, gives -1.
    return -1;
}

bool WaitForSocket(int socket, int wake, std::int64_t timeoutNs) {
    pollfd watch[] = {{socket, POLLIN, 0}, {wake, POLLIN, 0}};
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(timeoutNs / 1000000000);
    timeout.tv_nsec = static_cast<long>(timeoutNs % 1000000000);
    // With wake -1 only the socket is watched, and a negative timeout waits without limit;
    // 1500000000 ns becomes 1 s and 500000000 ns.
    const int ready = ppoll(watch, wake >= 0 ? 2 : 1, timeoutNs < 0 ? nullptr : &timeout, nullptr);
    return ready > 0 || (ready < 0 && errno == EINTR);  // a signal may have brought an event
}

}  // namespace drownlight
