// The sub's volley of four torpedoes: launch, flight, wrap and the hits on mines.
#pragma once

namespace drownlight {
struct Game;

void SpacePressed(Game& game);   // launch by Space
void JoystickFire(Game& game);   // tick section: buttons 1 to 3
void TorpedoFlight(Game& game);  // tick section: flight, wrap, mines, hunter knock-back
void PlayerFireOff(Game& game);  // hide the torpedoes and end the volley
}  // namespace drownlight
