// Not built yet: filled in by its own piece of work.
#include "screens/settings.hpp"

#include "game/game.hpp"

namespace drownlight {

void LoadInVariables(Game& game, std::int16_t) {
    game.state.PShValMax = 60;
    game.state.Mult = 1;
    game.state.TDel = 39;
}

}  // namespace drownlight
