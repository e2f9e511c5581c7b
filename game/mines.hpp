// The thirteen drifting mines: the step table, the drift pass and its strikes on the sub.
#pragma once

namespace drownlight {
struct Game;

// Sets MineDX and MineDY to the step of mine MineIdx on this level, times Mult. Mine 12 has no
// entry and keeps the step worked out for mine 11.
void GetRdsSpeeds(Game& game);

// Tick section: drift every mine, wrap it, and strike the sub while its shield is down.
void MinePass(Game& game);
}  // namespace drownlight
