// Windows has no X connection to wait on: SDL's own event wait serves (see sdl_event_wait.hpp).
#include "platform/sdl/sdl_event_wait.hpp"

namespace drownlight {

int DisplaySocket(SDL_Window*) {
    return -1;
}

bool WaitForSocket(int, int, std::int64_t) {
    return false;
}

}  // namespace drownlight
