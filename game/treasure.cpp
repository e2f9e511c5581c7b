// Not built yet: filled in by its own piece of work.
#include "game/treasure.hpp"

#include "game/game.hpp"

namespace drownlight {
void TreasureSection(Game&) {}
void TWattCoords(Game&) {}
}  // namespace drownlight
