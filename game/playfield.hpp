// The play field screen: its design state and its load.
#pragma once

namespace drownlight {
struct Game;

void PlayFld_Form_Load(Game& game);
}  // namespace drownlight
