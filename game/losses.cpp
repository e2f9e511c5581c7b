// Not built yet: filled in by its own piece of work.
#include "game/losses.hpp"

#include "game/game.hpp"

namespace drownlight {
void AsteroidHit(Game&) {}
void PlayerKilled(Game& game) {
    // Until the loss sequence exists: raise the shield, as the loss does.
    game.state.ShieldUp = True;
}
}  // namespace drownlight
