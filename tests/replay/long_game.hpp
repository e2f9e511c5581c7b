// A long game played by a simple pilot on the headless window layer and recorded: games one after
// another until the time is up, in both countermeasure modes (shield, then transport), steered
// by keys and by a joystick in turn, with volleys, keys pressed during ticks, pauses and a level
// or more each. The tests replay it; the benchmark times its playback.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "app/scenario.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/replay/replay_recorder.hpp"

namespace drownlight::testing {

struct RecordedGame {
    std::vector<std::uint8_t> file;
    std::string finalDump;
    std::vector<std::size_t> tickDigests;  // a digest of the dump after every tick
    std::int32_t highestLevel = 0;
    int levelsCleared = 0;
    int games = 0;
    int pauses = 0;
    bool usedJoystick = false;
    bool usedTransport = false;
};

// A world that is kind to the pilot: each treasure comes out beside the sub, so that it clears
// level after level. The treasure's place is the only pair of draws that follows a reseed; the
// world answers those two from the sub's place. Every draw still goes into the recording.
class KindWorld : public HeadlessPlatform {
  public:
    std::function<std::pair<int, int>()> target;  // where the sub will be at the next tick
    void Reseed() override {
        HeadlessPlatform::Reseed();
        placing_ = 2;
    }
    double Random() override {
        if (placing_ == 0 || !target) return HeadlessPlatform::Random();
        // floor(r * range + 1) lands in the middle of the sub's reach.
        const bool left = placing_-- == 2;
        const auto [x, y] = target();
        const int at = left ? std::clamp(x + 110, 1, 7600) : std::clamp(y + 150, 1, 6000);
        return (at - 0.5) / (left ? 7600.0 : 6000.0);
    }

  private:
    int placing_ = 0;
};

// Run in a folder of its own: the game reads and writes CFG.INI there.
inline RecordedGame PlayLongGame(std::int64_t minutes, bool digests) {
    constexpr int kJoyCentre = 32768;
    constexpr int kJoyDeflection = 20000;
    RecordedGame out;
    KindWorld world;
    world.Seed(20260613);
    world.joystickPresent = true;
    world.joystick = {kJoyCentre, kJoyCentre, 0};
    ReplayRecorder recorder(world);
    Program program(recorder);
    Game& game = program.game;
    world.target = [&] {
        const Element& ship = game.playFld.Ship();
        const int step = game.state.SubSpeed;
        constexpr int kX[5] = {0, -1, 1, 0, 0}, kY[5] = {0, 0, 0, -1, 1};
        const int h = game.state.Heading >= 1 && game.state.Heading <= 4 ? game.state.Heading : 0;
        return std::pair{ship.Left + kX[h] * step, ship.Top + kY[h] * step};
    };
    const std::int64_t endMs = minutes * 60 * 1000;

    auto click = [&](Screen& screen, const char* name) {
        const Element* e = screen.find(name);
        if (!e) std::abort();
        world.Click(screen, static_cast<int>(e - screen.Elements.data()));
    };

    // The pilot, after each tick: steer for the treasure (with keys in even games, the stick
    // in odd ones), fire now and then, raise the countermeasure, pause once in a while.
    std::uint64_t tick = 0;
    std::int32_t level = 1;
    bool pauseWanted = false;
    bool timeIsUp = false;
    auto pilot = [&] {
        ++tick;
        PlayField& pf = game.playFld;
        if (!pf.Loaded || game.state.GameOver) return;
        if (game.state.Level > level) ++out.levelsCleared;
        level = game.state.Level;
        out.highestLevel = std::max(out.highestLevel, game.state.Level);
        const Element& ship = pf.Ship();
        const Element& treasure = pf.TWatt();
        int dx = 3700 - ship.Left, dy = 2800 - ship.Top;  // the middle, while no treasure is out
        if (treasure.Visible) {
            dx = treasure.Left - ship.Left - 100;
            dy = treasure.Top - ship.Top - 150;
        }
        // Unless the treasure is at hand, keep away from the hunter and the nearest mines.
        auto flee = [&](const Element& e, int reach) {
            const int ex = e.Left - ship.Left, ey = e.Top - ship.Top;
            if (std::abs(ex) + std::abs(ey) >= reach) return false;
            dx = -ex;
            dy = -ey;
            return true;
        };
        if (!(treasure.Visible && std::abs(dx) + std::abs(dy) < 700) && !flee(pf.EShip(), 2500))
            for (int i = 0; i < 13; ++i)
                if (pf.Aster1(i).Visible && flee(pf.Aster1(i), 1400)) break;
        const bool horizontal = std::abs(dx) > std::abs(dy);
        const bool joystick = out.games % 2 == 1;
        if (joystick) {
            out.usedJoystick = true;
            world.joystick.x = kJoyCentre + (horizontal ? (dx < 0 ? -1 : 1) * kJoyDeflection : 0);
            world.joystick.y = kJoyCentre + (horizontal ? 0 : (dy < 0 ? -1 : 1) * kJoyDeflection);
            world.joystick.buttons = tick % 40 == 0 ? 1u : 0u;
        } else if (treasure.Visible || tick % 3 == 0) {
            world.Key(horizontal ? (dx < 0 ? 37 : 39) : (dy < 0 ? 38 : 40));
        }
        if (tick % 45 == 0) world.QueueKey(32);  // taken at the next tick's first pump
        if (tick % 600 == 150) world.Key(16);
        if (tick % 1700 == 1000) pauseWanted = true;
        timeIsUp = world.clock >= endMs;
    };
    auto tickHook = [&] {
        world.ArmQueuedKeys();
        program.Tick();
        // Taken before the keys still waiting are handled: a playback hands those over after
        // the tick, between ticks.
        if (digests) out.tickDigests.push_back(std::hash<std::string>{}(DumpJson(program, world)));
        world.FlushArmed();
        pilot();
    };
    LoopHooks hooks{[&] { return program.Finished() || pauseWanted || timeIsUp; },
                    [&] { return program.TimerInterval(); }, tickHook};

    program.Start();
    while (!program.Finished() && world.clock < endMs) {
        // A new game: the title's Start, the mode, the options' Start.
        world.clock += 1500;
        click(game.UnivTS(), "Begin");
        world.clock += 800;
        const bool transport = out.games % 2 == 1;
        if ((game.Options().Hyperspc().Value == 1) != transport) click(game.options, "Hyperspc");
        out.usedTransport = out.usedTransport || transport;
        world.joystick = {kJoyCentre, kJoyCentre, 0};  // at rest as the game takes its centre
        click(game.options, "OKBtn");
        ++out.games;
        while (!program.Finished() && world.clock < endMs && game.playFld.Loaded) {
            recorder.Run(hooks);
            if (pauseWanted) {
                pauseWanted = false;
                world.Key(19);
                world.clock += 2500;
                world.Key(19);
                ++out.pauses;
            }
            if (program.TimerInterval() == 0) break;  // the game is over
        }
        // A game still running when the time is up is abandoned.
        if (game.playFld.Loaded && game.playFld.Visible && !game.state.GameOver) world.Key(27);
        timeIsUp = false;
        if (program.TimerInterval() != 0) recorder.Run(hooks);
    }
    if (!program.Finished()) {
        world.clock += 1000;
        click(game.UnivTS(), "Quit");
    }
    out.finalDump = DumpJson(program, world);
    out.file = recorder.FileBytes();
    return out;
}

}  // namespace drownlight::testing
