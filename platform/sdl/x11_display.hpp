// What the X display needs beyond SDL: its errors, which Xlib would otherwise report in its
// own words before ending the program with status 1; windows destroyed by other programs; a
// display without a window manager; and SDL's message box, destroyed by another program.
#pragma once

#include <memory>
#include <string>

struct SDL_SysWMmsg;
struct SDL_Window;

namespace drownlight {

// Status the program ends with when the X server goes away under it.
inline constexpr int kDisplayLostStatus = 1;

// When SDL talks to an X server: the connection's loss ends the program with one line of our
// own and kDisplayLostStatus; errors from requests about a window that another program
// destroyed are passed over. Also asks SDL for the display's own events (see below).
void CatchDisplayErrors();

// Whether a display event says that another program destroyed `window` (xdotool windowclose,
// xkill).
bool WindowDestroyed(const SDL_SysWMmsg& message, SDL_Window* window);

// Whether a window manager runs on the window's display: one that frames windows, hands out the
// focus and acts on a request for fullscreen. Always true off X.
bool WindowManagerRuns(SDL_Window* window);

// Held while a window is shown that is not to take the keyboard focus: without a window
// manager SDL gives every window it shows the focus itself, and this gives it back to the
// window that had it. Does nothing with a window manager (which is asked otherwise) or off X.
class KeepKeyboardFocus {
  public:
    explicit KeepKeyboardFocus(SDL_Window* window);
    ~KeepKeyboardFocus();
    KeepKeyboardFocus(const KeepKeyboardFocus&) = delete;
    KeepKeyboardFocus& operator=(const KeepKeyboardFocus&) = delete;

  private:
    struct Held;
    std::unique_ptr<Held> held_;
};

// Tells a window manager whether a window is to take the focus when it is next shown: without,
// its time of last use is zero, as the desktop's rules have it. Off X, nothing.
void AskFocusWhenShown(SDL_Window* window, bool focus);

// Watches while SDL's message box is up. On X, SDL shows the box from a helper process that
// would wait for ever once another program destroyed the box (xdotool windowclose, xkill): the
// watch then ends the helper, and the box counts as answered. It also answers the box for the
// game pad, with Enter. Off X it watches nothing.
class MessageBoxWatch {
  public:
    // Starts watching for a box with this caption, before the box is made.
    explicit MessageBoxWatch(const std::string& caption);
    ~MessageBoxWatch();
    MessageBoxWatch(const MessageBoxWatch&) = delete;
    MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

    // Presses Enter on the box (as soon as it is there), from any thread.
    void Answer() const;
    // The box was destroyed (and its helper ended). Read once SDL's box has returned.
    bool Destroyed() const;

  private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

}  // namespace drownlight
