// The game's key codes, and the play field's own key repeat.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace drownlight {

namespace keys {
inline constexpr int Shift = 16;
inline constexpr int Pause = 19;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
}  // namespace keys

// The play field's key repeat as last accepted, on the desktop's scales (delay 0 to 3, speed 0
// to 31). SetKeyBoardDelay and SetKeyBoardSpeed each change one and send both; they return false
// when the window layer cannot repeat keys, and the repeat stays as it was.
struct KeyboardRepeat {
    int delay = 1;
    int speed = 31;
};
bool SetKeyBoardDelay(Platform& platform, KeyboardRepeat& repeat, std::int32_t NewDelay);
bool SetKeyBoardSpeed(Platform& platform, KeyboardRepeat& repeat, std::int32_t NewSpeed);
}  // namespace drownlight
