// Playing back a ten-minute recorded game headless, from the file's bytes to the last tick: the
// check of the whole file, then every tick, event, draw and reading handed to the game.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/replay/replay_player.hpp"
#include "tests/replay/long_game.hpp"

namespace drownlight::bench {
namespace {

// Recorded once, in a folder of its own (the game writes its settings file where it runs).
const testing::RecordedGame& TenMinuteGame() {
    static const testing::RecordedGame game = [] {
        namespace fs = std::filesystem;
        std::string folder = (fs::temp_directory_path() / "drownlight-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        const fs::path previous = fs::current_path();
        fs::current_path(folder);
        testing::RecordedGame recorded = testing::PlayLongGame(10, false);
        fs::current_path(previous);
        fs::remove_all(folder);
        return recorded;
    }();
    return game;
}

void BM_ReplayTenMinuteGame(benchmark::State& state) {
    const testing::RecordedGame& game = TenMinuteGame();
    replay::Recording checked = replay::Decode(game.file);
    for (auto _ : state) {
        HeadlessPlatform world;
        ReplayPlayer player(world, replay::Decode(game.file), {.paced = false, .fromShow = false});
        Program program(player);
        program.Start();
        player.Run({[&] { return program.Finished(); }, [&] { return program.TimerInterval(); },
                    [&] { program.Tick(); }});
        if (!player.Finished() || !player.Fault().empty()) state.SkipWithError("playback failed");
        benchmark::DoNotOptimize(program.game.state);
    }
    state.counters["ticks"] = static_cast<double>(checked.ticks);
    state.counters["file_bytes"] = static_cast<double>(game.file.size());
    state.counters["recorded_s"] = static_cast<double>(checked.lengthMs) / 1000.0;
}
BENCHMARK(BM_ReplayTenMinuteGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drownlight::bench
