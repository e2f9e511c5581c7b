// CFG.INI: the speed and the five play options, kept between runs.
#pragma once

#include <cstdint>

namespace drownlight {
struct Game;

void LoadInVariables(Game& game, std::int16_t Cknt);
}  // namespace drownlight
