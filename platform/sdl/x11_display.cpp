#include "platform/sdl/x11_display.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include "platform/sdl/stop_signals.hpp"

namespace drownlight {

namespace {

int OnConnectionLost(Display*) {
    constexpr const char kLine[] = "drownlight: lost the connection to the display\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    EndProgramNow(kDisplayLostStatus);
}

// A request about a window another program destroyed fails, and so do the drawing requests
// that follow before the close request ends the program: none of that is worth ending over.
// Other errors go to Xlib's own handler, which reports them and ends the program.
XErrorHandler xlibHandler = nullptr;
int OnRequestError(Display* display, XErrorEvent* event) {
    switch (event->error_code) {
        case BadWindow:
        case BadDrawable:
        case BadPixmap:
        case BadGC:
        case BadMatch:
            return 0;
        default:
            return xlibHandler ? xlibHandler(display, event) : 0;
    }
}

}  // namespace

void CatchDisplayErrors() {
    // SDL loads Xlib itself; we only reach into the copy it has loaded.
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using SetIoHandler = XIOErrorHandler (*)(XIOErrorHandler);
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    if (auto set = reinterpret_cast<SetIoHandler>(::dlsym(xlib, "XSetIOErrorHandler")))
        set(OnConnectionLost);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetErrorHandler")))
        xlibHandler = set(OnRequestError);
    ::dlclose(xlib);  // SDL still holds it
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool WindowDestroyed(const SDL_SysWMmsg& message, SDL_Window* window) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify ||
        !window)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
           info.info.x11.window == message.msg.x11.event.xdestroywindow.window;
}

}  // namespace drownlight
