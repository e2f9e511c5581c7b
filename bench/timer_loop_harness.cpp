// Runs the desktop program's timer loop with the play field shown for a few seconds at one game
// speed, each tick drifting the thirteen mines and drawing the frame (the game's sequences, which
// hold a tick on purpose, are left out), and reports how well the ticks keep time and what they
// cost: the mean tick period, the 99th percentile of each period's distance from the interval, and
// the processor time used. (With the timer stopped the loop waits for the display alone, and on X
// nothing here would end that wait: the processor idle on the title is start_memory_harness.sh's.)
//
//   timer_loop_harness [seconds=5] [interval=39]     (HARNESS_DEBUG=1 lists the late ticks)
//
// Needs a display, or SDL_VIDEODRIVER=dummy.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/processor_time.hpp"
#include "bench/running_game.hpp"
#include "game/mines.hpp"
#include "platform/monotonic_clock.hpp"
#include "platform/sdl/sdl_platform.hpp"

int main(int argc, char** argv) {
    using namespace drownlight;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const int interval = argc > 2 ? std::atoi(argv[2]) : 39;

    SdlPlatform platform;
    std::string error;
    if (!platform.Open(error)) {
        std::fprintf(stderr, "timer_loop_harness: cannot open a display: %s\n", error.c_str());
        return 1;
    }
    Program program(platform);
    Game& game = program.game;
    bench::StartRunning(game).TimerInterval = interval;

    // Running: every tick moves the mines and draws a frame.
    std::vector<std::int64_t> ticks;
    const std::int64_t start = MonotonicNs();
    const std::int64_t end = start + static_cast<std::int64_t>(seconds * 1e9);
    const double cpuStart = bench::ProcessorSeconds();
    bool stop = false;
    platform.Run({[&] { return stop; }, [&] { return interval; },
                  [&] {
                      ticks.push_back(MonotonicNs());
                      bench::KeepRunning(game);
                      game.playFld.TimerInterval = interval;
                      MinePass(game);
                      stop = ticks.back() >= end;
                  }});
    const double wall = static_cast<double>(MonotonicNs() - start) / 1e9;
    const double cpu = bench::ProcessorSeconds() - cpuStart;

    std::vector<double> periods, deviations;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        periods.push_back(static_cast<double>(ticks[i] - ticks[i - 1]) / 1e6);
        deviations.push_back(std::abs(periods.back() - interval));
    }
    if (periods.empty()) {
        std::fprintf(stderr, "timer_loop_harness: no ticks\n");
        return 1;
    }
    double mean = 0;
    for (double p : periods) mean += p;
    mean /= static_cast<double>(periods.size());
    if (std::getenv("HARNESS_DEBUG"))
        for (std::size_t i = 0; i < periods.size(); ++i)
            if (deviations[i] > 1) std::printf("tick %zu period %.3f\n", i + 1, periods[i]);
    std::sort(deviations.begin(), deviations.end());
    const double p99 = deviations[std::min(deviations.size() - 1, deviations.size() * 99 / 100)];

    std::printf("video driver        %s, scale %d\n", SDL_GetCurrentVideoDriver(),
                platform.Scale());
    std::printf("interval            %d ms, %zu ticks in %.2f s\n", interval, ticks.size(), wall);
    std::printf("mean period         %.3f ms (%+.3f%%)\n", mean,
                (mean - interval) / interval * 100);
    std::printf("p99 deviation       %.3f ms (max %.3f ms)\n", p99, deviations.back());
    std::printf("cpu while running   %.3f s of %.2f s (%.2f%%)\n", cpu, wall, cpu / wall * 100);
    // Other work on the machine delays wake-ups: say how busy it was.
    if (FILE* load = std::fopen("/proc/loadavg", "r")) {
        double one = 0;
        if (std::fscanf(load, "%lf", &one) == 1) std::printf("machine load        %.2f\n", one);
        std::fclose(load);
    }
    return 0;
}
