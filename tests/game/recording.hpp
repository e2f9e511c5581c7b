// A headless program whose window layer also reports every event pump, for tests that must see
// what a sequence shows at its pumps and when queued keys are taken.
#pragma once

#include <functional>
#include <initializer_list>

#include "tests/game/fixture.hpp"

namespace drownlight::testing {

class RecordingPlatform : public HeadlessPlatform {
  public:
    std::function<void()> onPump;  // runs before the pump handles any key
    bool refuseKeyRepeat = false;

    void PumpEvents() override {
        if (onPump) onPump();
        HeadlessPlatform::PumpEvents();
    }
    bool SetKeyRepeat(int delayMs, int intervalMs) override {
        if (refuseKeyRepeat) return false;
        return HeadlessPlatform::SetKeyRepeat(delayMs, intervalMs);
    }
};

class RecordingGameTest : public ::testing::Test {
  protected:
    RecordingPlatform platform;
    Program program{platform};
    Game& game = program.game;
    State& s = game.state;

    PlayField& Running() {
        PlayField& pf = game.PlayFld();
        s.GameOver = False;
        pf.TimerInterval = s.TDel;
        return pf;
    }

    // Runs a handler as if keys queued beforehand were pressed while it runs: they are taken at
    // its first event pump, or right after it when it pumps none.
    template <typename F>
    void WithQueuedKeys(std::initializer_list<int> codes, F handler) {
        for (int code : codes) platform.QueueKey(code);
        platform.ArmQueuedKeys();
        handler();
        platform.FlushArmed();
    }

    void Tick() {
        if (program.TimerInterval() == 0) return;
        platform.clock += program.TimerInterval();
        WithQueuedKeys({}, [&] { Timer1_Timer(game); });
    }
};

}  // namespace drownlight::testing
