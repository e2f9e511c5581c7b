// The enemy hunter: knock-back by torpedoes, its strike on the sub and its pursuit.
#pragma once

namespace drownlight {
struct Game;

void HunterKnockBack(Game& game);  // inside the torpedo flight, while HunterBrake is above 0
void HunterStrike(Game& game);     // tick section: the hunter touching the sub
void HunterLoop(Game& game);       // tick section: four hunter steps, one per SpreadIdx
void HunterStep(Game& game);
}  // namespace drownlight
