// The hunter's spread of four torpedoes, handled inside each hunter step.
#pragma once

namespace drownlight {
struct Game;

void SpreadStepA(Game& game);  // after the climb: fan-out, or keep height while docked
void SpreadStepB(Game& game);  // after a move right: follow, or dock
void SpreadStepC(Game& game);  // after a move left: follow, or dock
void SpreadStepD(Game& game);  // firing
void SpreadStepE(Game& game);  // flight, hit, park, wrap and end of spread
}  // namespace drownlight
