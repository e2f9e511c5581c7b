// What the X display needs beyond SDL: its errors, which Xlib would otherwise report in its
// own words before ending the program with status 1, and windows destroyed by other programs.
#pragma once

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

}  // namespace drownlight
