// One frame of the play field as the SDL painter draws it, with the software renderer on the
// dummy video driver, at the scales the desktop program may pick (4 on a 3840x2160 desktop).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/running_game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/sdl/sdl_painter.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace drownlight::bench {
namespace {

// One tick's frame of a running game drawn into a surface in the X window's own format (24-bit
// depth: RGB888), whole (range 1 = 1) or only what changed since the last tick (range 1 = 0), as
// the desktop program draws it.
void BM_PlayFieldFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const int scale = static_cast<int>(state.range(0));
    const bool whole = state.range(1) != 0;
    HeadlessPlatform platform;
    Program program(platform);
    Game& game = program.game;
    PlayField& pf = StartRunning(game);
    {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 498 * scale, 376 * scale, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        FontCache fonts;
        ScreenPainter painter(renderer, PixelScale{scale}, fonts, SDL_PIXELFORMAT_RGB888);
        painter.Paint(game.playFld);
        for (auto _ : state) {
            // The game moves between frames, so the frame is not the same each time.
            state.PauseTiming();
            KeepRunning(game);
            platform.clock += pf.TimerInterval;
            Timer1_Timer(game);
            if (whole) painter.Invalidate();
            state.ResumeTiming();
            painter.Paint(game.playFld);
            SDL_RenderFlush(renderer);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Quit();
}
BENCHMARK(BM_PlayFieldFrame)
    ->ArgNames({"scale", "whole"})
    ->ArgsProduct({{1, 2, 4}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drownlight::bench

namespace drownlight::bench {
namespace {

// The same frame through the desktop program's window layer: the play field's window on the
// dummy video driver, drawn and presented as the loop does after every tick.
void BM_PlayFieldWindowFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlPlatform platform;
    std::string error;
    if (!platform.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Program program(platform);
    Game& game = program.game;
    StartRunning(game);
    for (auto _ : state) {
        state.PauseTiming();
        KeepRunning(game);
        Timer1_Timer(game);
        state.ResumeTiming();
        platform.PaintAll();
    }
    state.counters["scale"] = platform.Scale();
}
BENCHMARK(BM_PlayFieldWindowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drownlight::bench
