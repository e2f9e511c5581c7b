// SDL's keys as the game's virtual keys.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keys.hpp"

namespace drownlight {
namespace {

TEST(KeyCodesTest, ScancodesBecomeTheGamesVirtualKeys) {
    struct Row {
        SDL_Scancode scancode;
        int code;
    };
    // Both shift keys give 16. F1 and F12 give 112 and 123. Letters and digits give their ASCII
    // upper case character. A key with no mapping, such as MUTE, gives 0.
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

// The keypad's arrows steer with NumLock off; with it on they are digits the game ignores.
// Other modifiers held meanwhile change nothing.
TEST(KeyCodesTest, KeypadArrowsWithNumLockOff) {
    struct Row {
        SDL_Scancode scancode;
        // This overload takes the whole keysym: the scancode, the key symbol and the modifiers
        // together decide the result.
        SDL_Keycode sym;
        int withoutNumLock, withNumLock;
    };
    // Without NumLock, KP_7, KP_3, KP_0 and KP_5 give 36, 34, 45 and 12. With NumLock, every
    // keypad digit gives 0, and only KP_ENTER keeps 13.
    const Row rows[] = {
        {SDL_SCANCODE_KP_4, SDLK_KP_4, 37, 0},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, 38, 0},
        {SDL_SCANCODE_KP_6, SDLK_KP_6, 39, 0},
        {SDL_SCANCODE_KP_2, SDLK_KP_2, 40, 0},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, 36, 0},
        {SDL_SCANCODE_KP_3, SDLK_KP_3, 34, 0},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 45, 0},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, 12, 0},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13, 13},
        // The arrow keys themselves do not care for NumLock.
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 37, 37},
    };
    for (const Row& row : rows) {
        // Each row is checked with no modifier, with left Shift and with Caps Lock, and the
        // expected code is the same each time.
        for (const Uint16 others : {KMOD_NONE, KMOD_LSHIFT, KMOD_CAPS}) {
            SDL_Keysym key{};
            key.scancode = row.scancode;
            key.sym = row.sym;
            key.mod = others;
            EXPECT_EQ(VirtualKeyOf(key), row.withoutNumLock) << SDL_GetScancodeName(row.scancode);
            // NumLock is added on top of the same other modifiers, so only NumLock changes the
            // expected code.
            key.mod = static_cast<Uint16>(others | KMOD_NUM);
            EXPECT_EQ(VirtualKeyOf(key), row.withNumLock) << SDL_GetScancodeName(row.scancode);
        }
    }
}

}  // namespace
}  // namespace drownlight
