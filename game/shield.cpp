// Not built yet: filled in by its own piece of work.
#include "game/shield.hpp"

#include "game/game.hpp"

namespace drownlight {
void ShiftPressed(Game&) {}
void JoystickShield(Game&) {}
void AgeShield(Game&) {}
}  // namespace drownlight
