// Windows has no X display: its windows' losses reach SDL as close requests, which it passes on;
// the system's own window manager always runs and hands out the focus; SDL's message box is a
// window of the program's own.
#include "platform/sdl/x11_display.hpp"

namespace drownlight {

void CatchDisplayErrors() {}

bool WindowDestroyed(const SDL_SysWMmsg&, SDL_Window*) {
    return false;
}

bool WindowManagerRuns(SDL_Window*) {
    return true;
}

struct KeepKeyboardFocus::Held {};

KeepKeyboardFocus::KeepKeyboardFocus(SDL_Window*) {}

KeepKeyboardFocus::~KeepKeyboardFocus() = default;

void AskFocusWhenShown(SDL_Window*, bool) {}

struct MessageBoxWatch::Watch {};

MessageBoxWatch::MessageBoxWatch(const std::string&) {}

MessageBoxWatch::~MessageBoxWatch() = default;

void MessageBoxWatch::Answer() const {}

bool MessageBoxWatch::Destroyed() const {
    return false;
}

}  // namespace drownlight
