// The title screen, UnivTS.
#pragma once

namespace drownlight {
struct Game;

void UnivTS_Form_Load(Game& game);
void Begin_Click(Game& game);
void Quit_Click(Game& game);
}  // namespace drownlight
