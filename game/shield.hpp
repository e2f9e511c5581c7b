// The countermeasure: the shield, or the transport when that option is chosen.
#pragma once

namespace drownlight {
struct Game;

void ShiftPressed(Game& game);    // Shift
void JoystickShield(Game& game);  // tick section: buttons 4 to 7
void AgeShield(Game& game);       // tick section: age the raised shield and drop it at its limit
}  // namespace drownlight
