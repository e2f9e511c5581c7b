// The tick: Timer1's handler, one step of the whole game.
#pragma once

namespace drownlight {
struct Game;

// Runs the tick's sections in their fixed order: mines, sub, joystick steering, fire and
// shield, torpedo flight, shield ageing, hunter strike, hunter and spread, treasure.
void Timer1_Timer(Game& game);
}  // namespace drownlight
