// The play field's key handler and the key repeat it sets up.
#pragma once

#include <cstdint>

namespace drownlight {
struct Game;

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

void Form_KeyDown(Game& game, std::int16_t KeyCode, std::int16_t Shift);
bool SetKeyBoardDelay(Game& game, std::int32_t NewDelay);
bool SetKeyBoardSpeed(Game& game, std::int32_t NewSpeed);
}  // namespace drownlight
