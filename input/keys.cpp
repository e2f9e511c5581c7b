// The play field's own key repeat: the desktop's delay and speed scales, applied to held keys.
#include "input/keys.hpp"

#include <algorithm>
#include <cmath>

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
bool ApplyKeyRepeat(Platform& platform, KeyboardRepeat& repeat, int delay, int speed) {
    if (!platform.SetKeyRepeat(DelayMs(delay), IntervalMs(speed))) return false;
    repeat.delay = delay;
    repeat.speed = speed;
    return true;
}

}  // namespace

bool SetKeyBoardDelay(Platform& platform, KeyboardRepeat& repeat, std::int32_t NewDelay) {
    return ApplyKeyRepeat(platform, repeat, std::clamp(NewDelay, 0, 3), repeat.speed);
}

bool SetKeyBoardSpeed(Platform& platform, KeyboardRepeat& repeat, std::int32_t NewSpeed) {
    return ApplyKeyRepeat(platform, repeat, repeat.delay, std::clamp(NewSpeed, 0, 31));
}

}  // namespace drownlight
