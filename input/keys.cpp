// Not built yet: filled in by its own piece of work.
#include "input/keys.hpp"

#include "game/game.hpp"

namespace drownlight {
void Form_KeyDown(Game&, std::int16_t, std::int16_t) {}
bool SetKeyBoardDelay(Game&, std::int32_t) {
    return false;
}
bool SetKeyBoardSpeed(Game&, std::int32_t) {
    return false;
}
}  // namespace drownlight
