// The play field screen: its design state and its load.
#pragma once

#include "platform/element.hpp"

namespace drownlight {
struct Game;

// The treasure: a green hatched square, on the play field and in the title screen's legend.
Element TreasureShape(int left, int top);

void PlayFld_Form_Load(Game& game);
}  // namespace drownlight
