// One frame of the play field as the painter draws it for the desktop, at the scales the
// desktop program may pick (4 on a 3840x2160 desktop).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/running_game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/paint/screen_painter.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/sdl_text_raster.hpp"

namespace drownlight::bench {
namespace {

// One tick's frame of a running game drawn into pixels in the X window's own format (24-bit
// depth: 0x00RRGGBB) with the desktop's text, whole (range 1 = 1) or only what changed since the
// last tick (range 1 = 0), as the desktop program draws it.
void BM_PlayFieldFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool whole = state.range(1) != 0;
    HeadlessPlatform platform;
    Program program(platform);
    Game& game = program.game;
    PlayField& pf = StartRunning(game);
    const int w = 498 * scale, h = 376 * scale;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    const PixelTarget target{reinterpret_cast<std::uint8_t*>(pixels.data()), w * 4, w, h,
                             ChannelOrder{16, 8, 0, 0}};
    SdlTextRaster text;
    ScreenPainter painter(PixelScale{scale}, text);
    painter.Paint(game.playFld, target);
    for (auto _ : state) {
        // The game moves between frames, so the frame is not the same each time.
        state.PauseTiming();
        KeepRunning(game);
        platform.clock += pf.TimerInterval;
        Timer1_Timer(game);
        if (whole) painter.Invalidate();
        state.ResumeTiming();
        benchmark::DoNotOptimize(painter.Paint(game.playFld, target));
    }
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
