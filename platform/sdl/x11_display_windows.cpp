// Windows has no X display: its windows' losses reach SDL as close requests, which it passes on.
#include "platform/sdl/x11_display.hpp"

namespace drownlight {

void CatchDisplayErrors() {}

bool WindowDestroyed(const SDL_SysWMmsg&, SDL_Window*) {
    return false;
}

}  // namespace drownlight
