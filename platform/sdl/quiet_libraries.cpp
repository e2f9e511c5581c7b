#include "platform/sdl/quiet_libraries.hpp"

#include <SDL.h>
#include <dlfcn.h>

namespace drownlight {

namespace {

// ALSA's error handler type: void (*)(const char* file, int line, const char* function, int
// err, const char* fmt, ...).
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietLibraries() {
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_CRITICAL);
    // Loaded now so that the handler is in place when SDL loads the same copy; it stays loaded
    // for the program's life. Without ALSA there is nothing to quieten.
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
}

}  // namespace drownlight
