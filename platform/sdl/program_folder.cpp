#include "platform/sdl/program_folder.hpp"

#include <SDL.h>

namespace drownlight {

std::string ProgramFolder() {
    // SDL finds it on every system, before anything of SDL is started.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

}  // namespace drownlight
