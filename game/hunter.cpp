// Not built yet: filled in by its own piece of work.
#include "game/hunter.hpp"

#include "game/game.hpp"

namespace drownlight {
void HunterKnockBack(Game&) {}
void HunterStrike(Game&) {}
void HunterLoop(Game&) {}
void HunterStep(Game&) {}
}  // namespace drownlight
