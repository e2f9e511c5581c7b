// The player's sub: steering by arrow key or stick, the coasting move and its one-edge wrap.
#pragma once

#include <cstdint>

namespace drownlight {
struct Game;

// An arrow key, or the stick off rest: heading 1 left, 2 right, 3 up, 4 down; the sub's picture
// follows and the full step is restored.
void SteerSub(Game& game, std::int16_t heading);

// Tick section: one step along the heading, the step loss, and the wrap at the edge ahead.
void MoveSub(Game& game);

// Tick section, after ReadJoystick: a stick off its rest position steers.
void JoystickSteering(Game& game);
}  // namespace drownlight
