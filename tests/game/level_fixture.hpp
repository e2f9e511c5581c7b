// A game running on a freshly set up level, for the tests of the hunter, its spread, the shield
// and the treasure.
#pragma once

#include "game/hunter.hpp"
#include "game/levels.hpp"
#include "tests/game/fixture.hpp"

namespace drownlight::testing {

template <typename Backend = HeadlessPlatform>
class BasicLevelTest : public BasicGameTest<Backend> {
  protected:
    // The level set up as the game sets it up, at the given speed, with the settings' shield
    // life; the sub at its start and the level's shield still up.
    PlayField& StartLevel(int level, int mult = 1) {
        PlayField& pf = this->Running();
        State& state = this->s;
        state.Level = level;
        state.Mult = mult;
        state.PShValMax = 60;
        state.Lives = 9;
        PrepNewLevel(this->game);
        return pf;
    }

    // Runs the hunter loop by hand, calling back after every hunter step with the tick (from
    // 1) and the step (from 1).
    template <typename F>
    void HunterSteps(int ticks, F after) {
        for (int t = 1; t <= ticks; ++t)
            for (int step = 1; step <= 4; ++step) {
                this->s.SpreadIdx = static_cast<std::int16_t>(step - 1);
                drownlight::HunterStep(this->game);
                after(t, step);
            }
    }
};

using LevelTest = BasicLevelTest<>;

}  // namespace drownlight::testing
