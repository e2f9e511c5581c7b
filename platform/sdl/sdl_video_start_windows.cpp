// Windows has one display system: SDL chooses it (a DISPLAY in the environment, as under Wine,
// names nothing here).
#include <SDL.h>

#include "platform/sdl/sdl_video_start.hpp"

namespace drownlight {

bool StartVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace drownlight
