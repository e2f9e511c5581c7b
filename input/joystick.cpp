// Not built yet: filled in by its own piece of work.
#include "input/joystick.hpp"

#include "game/game.hpp"

namespace drownlight {
bool InitJoystick(Game& game, std::int32_t id) {
    game.joystick.JoyId = id;
    return false;
}
void ReadJoystick(Game&) {}
}  // namespace drownlight
