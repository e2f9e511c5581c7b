// What a contact costs: a mine destroyed by a torpedo, or the sub lost.
#pragma once

namespace drownlight {
struct Game;

void AsteroidHit(Game& game);   // the mine MineIdx was hit by a torpedo
void PlayerKilled(Game& game);  // the sub was struck with its shield down
}  // namespace drownlight
