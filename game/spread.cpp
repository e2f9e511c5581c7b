// Not built yet: filled in by its own piece of work.
#include "game/spread.hpp"

#include "game/game.hpp"

namespace drownlight {
void SpreadStepA(Game&) {}
void SpreadStepB(Game&) {}
void SpreadStepC(Game&) {}
void SpreadStepD(Game&) {}
void SpreadStepE(Game&) {}
}  // namespace drownlight
