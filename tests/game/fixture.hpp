// A program on the headless window layer with the play field loaded and a game running at
// level 1, for tests of the game's rules.
#pragma once

#include <gtest/gtest.h>

#include "app/program.hpp"
#include "game/game.hpp"
#include "game/tick.hpp"
#include "platform/headless/headless_platform.hpp"

namespace drownlight::testing {

class GameTest : public ::testing::Test {
  protected:
    HeadlessPlatform platform;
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

    // One firing of Timer1 on the virtual clock, with the keys queued meanwhile handled at its
    // first event pump.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (program.TimerInterval() == 0) return;
            platform.clock += program.TimerInterval();
            platform.ArmQueuedKeys();
            Timer1_Timer(game);
            platform.FlushArmed();
        }
    }
};

}  // namespace drownlight::testing
