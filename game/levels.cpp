// Not built yet: filled in by its own piece of work.
#include "game/levels.hpp"

#include "game/game.hpp"

namespace drownlight {
void PrepNewLevel(Game&) {}
}  // namespace drownlight
