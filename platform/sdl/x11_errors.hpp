// Errors from the X display, which Xlib would otherwise report in its own words and end the
// program with status 1.
#pragma once

namespace drownlight {

// Status the program ends with when the X server goes away under it.
inline constexpr int kDisplayLostStatus = 1;

// When SDL talks to an X server: the connection's loss ends the program with one line of our
// own and kDisplayLostStatus; a request about a window that another program destroyed is
// passed over (the window's end is taken as a close request). Nothing elsewhere.
void CatchDisplayErrors();

}  // namespace drownlight
