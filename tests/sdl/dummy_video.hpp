// The SDL tests run on SDL's dummy drivers: no display, no sound card.
#pragma once

#include <SDL.h>

#include <cstdlib>

namespace drownlight::testing {

inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// SDL's video on its dummy driver, for as long as the object lives.
struct DummyVideo {
    DummyVideo() {
        UseDummyDrivers();
        ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~DummyVideo() { SDL_Quit(); }
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;
    bool ok = false;
};

}  // namespace drownlight::testing
