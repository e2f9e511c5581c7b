// A headless program whose window layer also reports every event pump, for tests that must see
// what a sequence shows at its pumps and when queued keys are taken.
#pragma once

#include <functional>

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

using RecordingGameTest = BasicGameTest<RecordingPlatform>;

}  // namespace drownlight::testing
