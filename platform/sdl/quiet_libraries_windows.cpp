// On Windows SDL talks to the system alone: only its own log is kept to critical messages.
#include <SDL.h>

#include "platform/sdl/quiet_libraries.hpp"

namespace drownlight {

void QuietLibraries() {
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_CRITICAL);
}

}  // namespace drownlight
