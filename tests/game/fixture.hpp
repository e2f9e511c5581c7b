// A program on the headless window layer with the play field loaded and a game running at
// level 1, for tests of the game's rules.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "app/program.hpp"
#include "game/game.hpp"
#include "game/tick.hpp"
#include "platform/headless/headless_platform.hpp"

namespace drownlight::testing {

template <typename Backend = HeadlessPlatform>
class BasicGameTest : public ::testing::Test {
  protected:
    Backend platform;
    Program program{platform};
    Game& game = program.game;
    State& s = game.state;

    // Loads the play field (hidden, with its load sequence) and starts its timer, as a game in
    // progress has it.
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

    // Firings of Timer1 on the virtual clock, with the keys queued meanwhile handled at the
    // tick's first event pump.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (program.TimerInterval() == 0) return;
            platform.clock += program.TimerInterval();
            WithQueuedKeys({}, [&] { Timer1_Timer(game); });
        }
    }
};

using GameTest = BasicGameTest<>;

}  // namespace drownlight::testing
