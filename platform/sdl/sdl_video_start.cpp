#include "platform/sdl/sdl_video_start.hpp"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/monotonic_clock.hpp"

namespace drownlight {

namespace {

// SDL opens X's input method as its video starts, and Xlib's own input method then reads the
// locale's whole table of compose sequences (thousands of lines, a character at a time): most of
// the processor time SDL's start takes on X. The game takes keys, never typed text, so while the
// video starts that table is an empty file; the setting is put back after.
class NoComposeTable {
  public:
    NoComposeTable() {
        const char* old = std::getenv(kName);
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(kName, "/dev/null", 1);
    }
    ~NoComposeTable() {
        if (had_)
            ::setenv(kName, old_.c_str(), 1);
        else
            ::unsetenv(kName);
    }
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

  private:
    static constexpr const char* kName = "XCOMPOSEFILE";
    std::string old_;
    bool had_ = false;
};

}  // namespace

// Starts SDL's video on the display the environment names. With DISPLAY set that is X alone:
// SDL would otherwise take a failed connection for a missing server and go on to a driver
// without a screen. A connection fails while an X server resets, which Xvfb and others do when
// their last client leaves, so a program started just as another ends is refused: it tries
// again for a few seconds. Without X, Wayland is tried only where it can be reached (the
// attempt itself complains about a missing XDG_RUNTIME_DIR on standard error).
bool StartVideo(std::string& error) {
    constexpr int kAttempts = 30;
    constexpr std::int64_t kRetryNs = 100000000;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    const bool x11 = !(asked && *asked) && display && *display;
    if (x11) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    } else if (!(asked && *asked) && !SDL_getenv("WAYLAND_DISPLAY") &&
               !SDL_getenv("WAYLAND_SOCKET") && !SDL_getenv("XDG_RUNTIME_DIR")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm,offscreen");
    }
    const NoComposeTable noCompose;
    for (int attempt = 1; SDL_InitSubSystem(SDL_INIT_VIDEO) != 0; ++attempt) {
        if (!x11) {
            error = SDL_GetError();
            return false;
        }
        if (attempt == kAttempts) {
            error = std::string("no X server answers on ") + display;
            return false;
        }
        SleepUntilNs(MonotonicNs() + kRetryNs);
    }
    return true;
}

}  // namespace drownlight
