// The options screen: speed boxes, play options and Start.
#pragma once

namespace drownlight {
struct Game;

void Options_Form_Load(Game& game);
void DefSpeed_Click(Game& game);
void Frame2_Click(Game& game);
void Frame3_Click(Game& game);
void Slow2_Click(Game& game);
void Slow3_Click(Game& game);
void FalseEm(Game& game);
void OKBtn_Click(Game& game);
}  // namespace drownlight
