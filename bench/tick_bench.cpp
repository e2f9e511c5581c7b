// One tick of a running game on the headless window layer: the mines, the sub, the volley, the
// shield, the hunter and spread, and the treasure.
#include <benchmark/benchmark.h>

#include "bench/running_game.hpp"
#include "platform/headless/headless_platform.hpp"

namespace drownlight::bench {
namespace {

void BM_TickWithThirteenMines(benchmark::State& state) {
    HeadlessPlatform platform;
    Program program(platform);
    Game& game = program.game;
    StartRunning(game);
    for (auto _ : state) {
        KeepRunning(game);
        platform.clock += game.playFld.TimerInterval;
        Timer1_Timer(game);
        benchmark::DoNotOptimize(game.state);
    }
}
BENCHMARK(BM_TickWithThirteenMines);

}  // namespace
}  // namespace drownlight::bench
