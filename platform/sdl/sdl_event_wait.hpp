// Sleeping until the display has something for us. SDL's own event wait (SDL_WaitEventTimeout)
// wakes itself by sending an event to one of our windows over a second X connection; a window
// destroyed just then (a screen unloaded by the key or click that ended the wait) makes that
// request fail, and Xlib ends the program. So on X we wait on the connection's socket ourselves
// and let SDL read the events afterwards.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace drownlight {

// The socket of the X connection behind a window, or -1 when the window is not on X.
int DisplaySocket(SDL_Window* window);

// Sleeps until the socket has data, `wake` (a pipe, unless -1) has something, or the time is up.
// False when the time ran out.
bool WaitForSocket(int socket, int wake, std::int64_t timeoutNs);

}  // namespace drownlight
