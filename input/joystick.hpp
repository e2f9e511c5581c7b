// modInput: the joystick, device 0, read once per tick.
#pragma once

#include <cstdint>

namespace drownlight {
struct Game;

bool InitJoystick(Game& game, std::int32_t id);
void ReadJoystick(Game& game);
}  // namespace drownlight
