// The treasure, its collection, the level end and the mission end.
#pragma once

namespace drownlight {
struct Game;

void TreasureSection(Game& game);  // tick section, the last one
void TWattCoords(Game& game);      // place the treasure at random
}  // namespace drownlight
