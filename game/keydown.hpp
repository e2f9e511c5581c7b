// The play field's key handler, Form_KeyDown: arrows steer, Shift raises the countermeasure,
// Space fires, Escape gives up the game, Pause pauses.
#pragma once

#include <cstdint>

namespace drownlight {
struct Game;

void Form_KeyDown(Game& game, std::int16_t KeyCode, std::int16_t Shift);
}  // namespace drownlight
