// The game's key codes, and the play field's own key repeat.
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

bool SetKeyBoardDelay(Game& game, std::int32_t NewDelay);
bool SetKeyBoardSpeed(Game& game, std::int32_t NewSpeed);
}  // namespace drownlight
