// Not built yet: filled in by its own piece of work.
#include "game/volley.hpp"

#include "game/game.hpp"

namespace drownlight {
void SpacePressed(Game&) {}
void JoystickFire(Game&) {}
void TorpedoFlight(Game&) {}
void PlayerFireOff(Game&) {}
}  // namespace drownlight
