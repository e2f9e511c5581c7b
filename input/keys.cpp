// The play field's own key repeat: the desktop's delay and speed scales, applied to held keys.
#include "input/keys.hpp"

#include <algorithm>
#include <cmath>

#include "game/game.hpp"

namespace drownlight {

namespace {

// The desktop's repeat scales: delay 0 to 3 is about 250 ms to 1 s before the first repeat;
// speed 0 to 31 is about 2.5 to 30 repeats a second, evenly spaced in repeats per second.
int DelayMs(int delay) {
    return 250 * (delay + 1);
}
int IntervalMs(int speed) {
    const double perSecond = 2.5 + 27.5 * speed / 31.0;
    return static_cast<int>(std::lround(1000.0 / perSecond));
}

// The play field's own repeat for held keys; the desktop's settings are left alone.
bool ApplyKeyRepeat(Game& game, int delay, int speed) {
    if (!game.platform.SetKeyRepeat(DelayMs(delay), IntervalMs(speed))) return false;
    game.keyboardDelay = delay;
    game.keyboardSpeed = speed;
    return true;
}

}  // namespace

bool SetKeyBoardDelay(Game& game, std::int32_t NewDelay) {
    return ApplyKeyRepeat(game, std::clamp(NewDelay, 0, 3), game.keyboardSpeed);
}

bool SetKeyBoardSpeed(Game& game, std::int32_t NewSpeed) {
    return ApplyKeyRepeat(game, game.keyboardDelay, std::clamp(NewSpeed, 0, 31));
}

}  // namespace drownlight
