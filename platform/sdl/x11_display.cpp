#include "platform/sdl/x11_display.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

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
std::atomic<bool> errorsCaught{false};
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

// The Xlib functions used here, from the copy SDL has loaded (the program does not link Xlib
// itself). Null when SDL has not loaded it: then it does not talk to an X server.
struct Xlib {
    decltype(&XOpenDisplay) OpenDisplay;
    decltype(&XCloseDisplay) CloseDisplay;
    decltype(&XInternAtom) InternAtom;
    decltype(&XGetWindowProperty) GetWindowProperty;
    decltype(&XChangeProperty) ChangeProperty;
    decltype(&XDeleteProperty) DeleteProperty;
    decltype(&XFree) Free;
    decltype(&XSelectInput) SelectInput;
    decltype(&XPending) Pending;
    decltype(&XNextEvent) NextEvent;
    decltype(&XSync) Sync;
    decltype(&XGetInputFocus) GetInputFocus;
    decltype(&XSetInputFocus) SetInputFocus;
    decltype(&XSendEvent) SendEvent;
    decltype(&XKeysymToKeycode) KeysymToKeycode;
};

const Xlib* LoadedXlib() {
    static const Xlib* const loaded = []() -> const Xlib* {
        void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!xlib) return nullptr;
        static Xlib x;
        auto find = [xlib](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(xlib, name));
            return function != nullptr;
        };
        const bool all =
            find(x.OpenDisplay, "XOpenDisplay") && find(x.CloseDisplay, "XCloseDisplay") &&
            find(x.InternAtom, "XInternAtom") && find(x.GetWindowProperty, "XGetWindowProperty") &&
            find(x.ChangeProperty, "XChangeProperty") &&
            find(x.DeleteProperty, "XDeleteProperty") && find(x.Free, "XFree") &&
            find(x.SelectInput, "XSelectInput") && find(x.Pending, "XPending") &&
            find(x.NextEvent, "XNextEvent") && find(x.Sync, "XSync") &&
            find(x.GetInputFocus, "XGetInputFocus") && find(x.SetInputFocus, "XSetInputFocus") &&
            find(x.SendEvent, "XSendEvent") && find(x.KeysymToKeycode, "XKeysymToKeycode");
        ::dlclose(xlib);  // SDL still holds it
        return all ? &x : nullptr;
    }();
    return loaded;
}

// The X display and window of an SDL window; false off X.
bool X11WindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

// A property of a window as bytes (at most 1 KiB of them), with its type and format; empty
// when it is not there.
struct Property {
    Atom type = None;
    int format = 0;
    std::string bytes;
};
Property ReadProperty(const Xlib& x, Display* display, Window window, Atom name) {
    Property property;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (x.GetWindowProperty(display, window, name, 0, 256, False, AnyPropertyType, &property.type,
                            &property.format, &count, &left, &data) != Success)
        return {};
    if (data) {
        // Xlib hands 32-bit items as longs.
        const std::size_t unit = property.format == 32 ? sizeof(long) : property.format / 8;
        property.bytes.assign(reinterpret_cast<const char*>(data), count * unit);
        x.Free(data);
    }
    return property;
}

// The one window a property of type WINDOW names, or None.
Window WindowProperty(const Xlib& x, Display* display, Window window, Atom name) {
    const Property p = ReadProperty(x, display, window, name);
    if (p.type != XA_WINDOW || p.format != 32 || p.bytes.size() != sizeof(long)) return None;
    long id = 0;
    std::memcpy(&id, p.bytes.data(), sizeof id);
    return static_cast<Window>(id);
}

// The one atom a property of type ATOM names, or None.
Atom AtomProperty(const Xlib& x, Display* display, Window window, Atom name) {
    const Property p = ReadProperty(x, display, window, name);
    if (p.type != XA_ATOM || p.format != 32 || p.bytes.size() < sizeof(long)) return None;
    long atom = 0;
    std::memcpy(&atom, p.bytes.data(), sizeof atom);
    return static_cast<Atom>(atom);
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
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetErrorHandler"))) {
        xlibHandler = set(OnRequestError);
        errorsCaught = true;
    }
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

bool WindowManagerRuns(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = None;
    const Xlib* x = LoadedXlib();
    if (!x || !X11WindowOf(window, display, xwindow)) return true;
    // A window manager names a window of its own on the root window, and that window names
    // itself (a name left behind by one that has gone names nothing, or another window).
    const Atom check = x->InternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window own = WindowProperty(*x, display, DefaultRootWindow(display), check);
    return own != None && WindowProperty(*x, display, own, check) == own;
}

struct KeepKeyboardFocus::Held {
    const Xlib* x = nullptr;
    Display* display = nullptr;
    Window shown = None;
    Window focus = None;
    int revert = RevertToParent;
};

KeepKeyboardFocus::KeepKeyboardFocus(SDL_Window* window) {
    auto held = std::make_unique<Held>();
    held->x = LoadedXlib();
    if (!held->x || !X11WindowOf(window, held->display, held->shown) || WindowManagerRuns(window))
        return;
    held->x->GetInputFocus(held->display, &held->focus, &held->revert);
    held_ = std::move(held);
}

KeepKeyboardFocus::~KeepKeyboardFocus() {
    if (!held_) return;
    const Xlib& x = *held_->x;
    Window now = None;
    int revert = RevertToParent;
    x.GetInputFocus(held_->display, &now, &revert);
    if (now == held_->shown && held_->focus != held_->shown && held_->focus != None) {
        x.SetInputFocus(held_->display, held_->focus, held_->revert, CurrentTime);
        x.Sync(held_->display, False);
    }
}

void AskFocusWhenShown(SDL_Window* window, bool focus) {
    Display* display = nullptr;
    Window xwindow = None;
    const Xlib* x = LoadedXlib();
    if (!x || !X11WindowOf(window, display, xwindow)) return;
    const Atom userTime = x->InternAtom(display, "_NET_WM_USER_TIME", False);
    const long zero = 0;
    if (!focus) {
        x->ChangeProperty(display, xwindow, userTime, XA_CARDINAL, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&zero), 1);
        return;
    }
    // A zero left from an earlier showing goes; a time SDL set from the player's input stays.
    const Property time = ReadProperty(*x, display, xwindow, userTime);
    if (time.bytes.size() == sizeof zero && std::memcmp(time.bytes.data(), &zero, sizeof zero) == 0)
        x->DeleteProperty(display, xwindow, userTime);
}

struct MessageBoxWatch::Watch {
    const Xlib* x = nullptr;
    Display* display = nullptr;
    std::string caption;
    Atom name = None, utf8 = None, type = None, dialog = None;
    Window box = None;
    int stop[2] = {-1, -1};  // a byte: kStop ends the watch, kAnswer answers the box
    std::atomic<bool> destroyed{false};
    bool answer = false;  // asked to answer the box, which is not found yet
    std::thread thread;

    static constexpr char kStop = 1;
    static constexpr char kAnswer = 2;

    // Whether a window is SDL's box: a dialog with the box's caption.
    bool IsBox(Window window) {
        const Property title = ReadProperty(*x, display, window, name);
        return title.type == utf8 && title.bytes == caption &&
               AtomProperty(*x, display, window, type) == dialog;
    }

    void Take(const XEvent& event) {
        switch (event.type) {
            case CreateNotify: {
                // Each new window on the desktop is watched for its name and its end; the box
                // is made by SDL's helper after the watch began.
                const Window window = event.xcreatewindow.window;
                x->SelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
                if (box == None && IsBox(window)) box = window;
                break;
            }
            case PropertyNotify:
                if (box == None && IsBox(event.xproperty.window)) box = event.xproperty.window;
                break;
            case DestroyNotify:
                if (box != None && event.xdestroywindow.window == box && !destroyed) {
                    destroyed = true;
                    KillChildProcesses();  // SDL, waiting for its helper, then returns
                }
                break;
            default:
                break;
        }
    }

    // Enter pressed and let go on the box, as SDL's box takes it from the keyboard.
    void PressEnter() {
        XEvent event{};
        XKeyEvent& key = event.xkey;
        key.display = display;
        key.window = box;
        key.root = DefaultRootWindow(display);
        key.same_screen = True;
        key.keycode = x->KeysymToKeycode(display, XK_Return);
        key.type = KeyPress;
        x->SendEvent(display, box, False, KeyPressMask, &event);
        key.type = KeyRelease;
        x->SendEvent(display, box, False, KeyReleaseMask, &event);
        x->Sync(display, False);
    }

    void Run() {
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {stop[0], POLLIN, 0}};
        while (!destroyed) {
            while (!destroyed && x->Pending(display) > 0) {
                XEvent event;
                x->NextEvent(display, &event);
                Take(event);
            }
            if (destroyed) return;
            if (answer && box != None) {
                answer = false;
                PressEnter();
            }
            fds[0].revents = fds[1].revents = 0;
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
            if (fds[1].revents != 0) {
                char byte = kStop;
                if (::read(stop[0], &byte, 1) != 1 || byte == kStop) return;  // the box returned
                answer = true;
            }
        }
    }
};

MessageBoxWatch::MessageBoxWatch(const std::string& caption) {
    const Xlib* x = LoadedXlib();
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only where an X error about a window gone meanwhile is passed over (see above).
    if (!x || !errorsCaught || !driver || std::strcmp(driver, "x11") != 0) return;
    auto watch = std::make_unique<Watch>();
    watch->x = x;
    watch->caption = caption;
    watch->display = x->OpenDisplay(nullptr);
    if (!watch->display) return;
    if (::pipe2(watch->stop, O_CLOEXEC) != 0) {
        x->CloseDisplay(watch->display);
        return;
    }
    Display* d = watch->display;
    watch->name = x->InternAtom(d, "_NET_WM_NAME", False);
    watch->utf8 = x->InternAtom(d, "UTF8_STRING", False);
    watch->type = x->InternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    watch->dialog = x->InternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Watching before the box is made, so its creation is seen.
    x->SelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    x->Sync(d, False);
    watch->thread = std::thread([w = watch.get()] { w->Run(); });
    watch_ = std::move(watch);
}

MessageBoxWatch::~MessageBoxWatch() {
    if (!watch_) return;
    const char byte = Watch::kStop;
    [[maybe_unused]] const ssize_t n = ::write(watch_->stop[1], &byte, 1);
    watch_->thread.join();
    watch_->x->CloseDisplay(watch_->display);
    ::close(watch_->stop[0]);
    ::close(watch_->stop[1]);
}

void MessageBoxWatch::Answer() const {
    if (!watch_) return;
    const char byte = Watch::kAnswer;
    [[maybe_unused]] const ssize_t n = ::write(watch_->stop[1], &byte, 1);
}

bool MessageBoxWatch::Destroyed() const {
    return watch_ && watch_->destroyed;
}

}  // namespace drownlight
