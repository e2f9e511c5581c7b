// The soak: whole games on the scenario runner's core, driven by random but valid input (keys,
// keys pressed during a tick, the joystick, the options, every starting level and both
// countermeasures), with the game's invariants checked after every tick and memory watched for
// growth. Prints what it did and exits 1 at the first broken invariant, naming it.
//
//     drownlight-soak [TICKS [SEED]]      (defaults: 1000000 ticks, seed 1)
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/scenario.hpp"
#include "tests/soak/invariants.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define DROWNLIGHT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DROWNLIGHT_ASAN 1
#endif
#endif

namespace drownlight {
namespace {

using testing::BrokenInvariant;

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class Soak {
  public:
    explicit Soak(std::uint32_t seed) : random_(seed) { run_.Seed(seed); }

    // Plays until `ticks` ticks have run; false at the first broken invariant.
    bool Run(long ticks) {
        run_.Start();
        while (ticks_ < ticks) {
            if (run_.program.Finished()) return Fail("the program ended");
            if (Shown(game_.univTS)) {
                run_.Click("Begin");
            } else if (Shown(game_.options)) {
                StartGame();
            } else if (run_.program.TimerInterval() <= 0) {
                run_.Key(19);  // paused, or ending while paused: Pause lets the tick run
            } else {
                Play();
                run_.Tick(1);
                ++ticks_;
                if (game_.playFld.Loaded && !Check()) return false;
                if (ticks_ % 1000 == 0) run_.Dump();  // as a scenario would: clears the lists
                WatchMemory(ticks);
            }
        }
        return true;
    }

    void Report(double seconds) const {
        std::printf(
            "ticks %ld, games %ld (%ld with transports), levels finished %ld, "
            "missions complete %ld, highest level %d\n",
            ticks_, games_, transportGames_, levelsFinished_, missions_, highestLevel_);
        // The wall time includes writing the settings file, flushed to disk, at every Start.
        const double processor = ProcessorSeconds();
        std::printf(
            "%.1f s (%.1f s of processor), %.0f ticks/s (%.0f per processor second), peak memory "
            "%ld KiB, resident %ld KiB after warm-up and %ld KiB at the end\n",
            seconds, processor, static_cast<double>(ticks_) / seconds,
            static_cast<double>(ticks_) / processor, PeakKiB(), warmKiB_, ResidentKiB());
    }

  private:
    ScenarioRunner run_;
    Game& game_ = run_.game;
    std::mt19937 random_;
    long ticks_ = 0, games_ = 0, transportGames_ = 0, levelsFinished_ = 0, missions_ = 0;
    int highestLevel_ = 0, level_ = 0;
    bool cheat_ = false;
    long warmKiB_ = 0;

    static bool Shown(const Screen& s) { return s.Loaded && s.Visible; }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // The options as a player sets them: a speed, cheat mode at random, the two countermeasures
    // by turns; then Start, and a starting level from 1 to 12 by turns, as the level end sets
    // it up.
    void StartGame() {
        static const char* const kSpeeds[] = {"DefSpeed", "Frame2", "Frame3", "Slow2", "Slow3"};
        OptionsScreen& o = game_.options;
        run_.Click(kSpeeds[Pick(0, 4)]);
        const bool transport = games_ % 2 == 1;
        if ((o.Hyperspc().Value == 1) != transport) run_.Click("Hyperspc");
        for (const char* box : {"Check1", "Check3", "Check4"})
            if (Chance(0.3)) run_.Click(box);
        cheat_ = o.Check1().Value == 1;
        run_.Click("OKBtn");
        const int level = static_cast<int>(games_ % 12) + 1;
        if (level > 1) {
            run_.Set("Level", level);
            run_.Call("PrepNewLevel");
        }
        // Now and then the level's last treasure is next, so level ends and the mission's end
        // come often.
        if (Chance(0.25)) run_.Set("TreasuresGot", game_.state.TreasuresNeeded - 1);
        level_ = level;
        ++games_;
        if (transport) ++transportGames_;
    }

    // One tick's input: steering (towards the treasure when it is out, else at random), fire,
    // the countermeasure, keys that arrive during the tick, a joystick coming and going, and
    // rarely Pause or Escape.
    void Play() {
        static const int kKeys[] = {37, 38, 39, 40, 32, 16};
        PlayField& pf = game_.playFld;
        if (pf.TWatt().Visible && Chance(0.9)) {
            const int dx = pf.TWatt().Left - pf.Ship().Left;
            const int dy = pf.TWatt().Top - pf.Ship().Top;
            if (std::abs(dx) > std::abs(dy))
                run_.Key(dx < 0 ? 37 : 39);
            else
                run_.Key(dy < 0 ? 38 : 40);
        } else if (Chance(0.15)) {
            run_.Key(Pick(37, 40));
        }
        if (Chance(0.08)) run_.Key(32);
        if (Chance(0.02)) run_.Key(16);
        if (Chance(0.03)) run_.Queue(kKeys[Pick(0, 5)]);
        if (Chance(0.0005)) run_.Queue(19);
        if (Chance(0.00003)) run_.Key(27);
        if (Chance(0.002)) {
            if (run_.platform.joystickPresent)
                run_.JoyNone();
            else
                run_.Joy(0, 0, 0);
        }
        if (run_.platform.joystickPresent && Chance(0.1)) {
            // Around the rest position, sometimes exactly at it; now and then a button.
            const std::uint32_t buttons = Chance(0.1) ? 1u << Pick(0, 6) : 0u;
            run_.Joy(Chance(0.5) ? 0 : Pick(-3, 3), Chance(0.5) ? 0 : Pick(-3, 3), buttons);
        }
    }

    bool Fail(const std::string& what) const {
        std::fprintf(stderr, "drownlight-soak: after tick %ld of game %ld (level %d): %s\n", ticks_,
                     games_, game_.state.Level, what.c_str());
        return false;
    }

    bool Check() {
        const State& s = game_.state;
        if (s.Level > level_) {
            levelsFinished_ += s.Level - level_;
            if (s.Level > 12) ++missions_;
            level_ = s.Level;
        }
        if (s.Level > highestLevel_) highestLevel_ = s.Level;

        const std::string broken = BrokenInvariant(game_, cheat_);
        return broken.empty() || Fail(broken);
    }

    // Resident memory once the run has warmed up, and at the end: a long run must not grow.
    void WatchMemory(long ticks) {
        if (ticks_ == std::max(1L, ticks / 10)) warmKiB_ = ResidentKiB();
    }

  public:
    long GrowthKiB() const { return warmKiB_ > 0 ? ResidentKiB() - warmKiB_ : 0; }
};

}  // namespace
}  // namespace drownlight

int main(int argc, char** argv) {
    const long ticks = argc > 1 ? std::atol(argv[1]) : 1000000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::atol(argv[2]) : 1);
    if (ticks <= 0) {
        std::fprintf(stderr, "usage: drownlight-soak [TICKS [SEED]]\n");
        return 2;
    }

    // The settings file is written at every Start: keep it in a folder of our own.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "drownlight-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path folder = pattern;
    std::filesystem::current_path(folder);

    const auto start = std::chrono::steady_clock::now();
    drownlight::Soak soak(seed);
    bool ok = soak.Run(ticks);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    soak.Report(took.count());

#ifndef DROWNLIGHT_ASAN  // AddressSanitizer's quarantine holds freed memory on purpose
    // A few hundred KiB of slack for the allocator; a leak per tick would pass it in any run
    // long enough to measure.
    if (ok && ticks >= 100000 && soak.GrowthKiB() > 512) {
        std::fprintf(stderr, "drownlight-soak: resident memory grew by %ld KiB\n",
                     soak.GrowthKiB());
        ok = false;
    }
#endif
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
