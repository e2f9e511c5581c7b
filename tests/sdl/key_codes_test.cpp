// SDL's scancodes as the game's virtual keys.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keys.hpp"

namespace drownlight {
namespace {

TEST(KeyCodesTest, ScancodesBecomeTheGamesVirtualKeys) {
    struct Row {
        SDL_Scancode scancode;
        int code;
    };
    const Row rows[] = {
        {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_UP, 38},     {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_RSHIFT, 16},
        {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_PAUSE, 19},
        {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_A, 'A'},     {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_1, '1'},     {SDL_SCANCODE_0, '0'},     {SDL_SCANCODE_F1, 112},
        {SDL_SCANCODE_F12, 123},   {SDL_SCANCODE_MUTE, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(VirtualKeyOf(row.scancode), row.code) << SDL_GetScancodeName(row.scancode);
}

}  // namespace
}  // namespace drownlight
