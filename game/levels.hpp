// Level setup and the level table.
#pragma once

namespace drownlight {
struct Game;

void PrepNewLevel(Game& game);
}  // namespace drownlight
