// Not built yet: filled in by its own piece of work.
#include "game/sub.hpp"

#include "game/game.hpp"

namespace drownlight {
void SteerSub(Game&, std::int16_t) {}
void MoveSub(Game&) {}
void JoystickSteering(Game&) {}
}  // namespace drownlight
