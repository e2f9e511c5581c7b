#include "platform/sdl/x11_errors.hpp"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "platform/sdl/stop_signals.hpp"

namespace drownlight {

namespace {

int OnConnectionLost(Display*) {
    constexpr const char kLine[] = "drownlight: lost the connection to the display\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    EndProgramNow(kDisplayLostStatus);
}

// Errors that follow when another program destroys one of our windows (xdotool windowclose,
// xkill -id): SDL goes on drawing into it until the close request ends the program.
int OnRequestError(Display*, XErrorEvent* event) {
    const int code = event->error_code;
    if (code == BadWindow || code == BadDrawable || code == BadMatch || code == BadPixmap) return 0;
    return 0;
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
        set(OnRequestError);
    ::dlclose(xlib);
}

}  // namespace drownlight
