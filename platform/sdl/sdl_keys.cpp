#include "platform/sdl/sdl_keys.hpp"

namespace drownlight {

namespace {

struct KeyCode {
    SDL_Scancode scancode;
    int virtualKey;
};

// The keys the game knows (arrows, Shift, Space, Escape, Pause) and the other common keys with
// their usual codes; letters and digits are ranges, below.
constexpr KeyCode kKeys[] = {
    {SDL_SCANCODE_LEFT, 37},        {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},       {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_LSHIFT, 16},      {SDL_SCANCODE_RSHIFT, 16},
    {SDL_SCANCODE_SPACE, 32},       {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_PAUSE, 19},       {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},          {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},    {SDL_SCANCODE_LCTRL, 17},
    {SDL_SCANCODE_RCTRL, 17},       {SDL_SCANCODE_LALT, 18},
    {SDL_SCANCODE_RALT, 18},        {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_PAGEUP, 33},      {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},         {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_INSERT, 45},      {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_SCROLLLOCK, 145}, {SDL_SCANCODE_NUMLOCKCLEAR, 144},
};

// The keypad with NumLock off: the keys printed beside its digits, as the desktop has always
// delivered them (so its arrows steer like the arrow keys). With NumLock on they are digits,
// which the game has no use for.
// clang-format off
constexpr KeyCode kKeypadWithoutNumLock[] = {
    {SDL_SCANCODE_KP_4, 37}, {SDL_SCANCODE_KP_8, 38},      // left, up
    {SDL_SCANCODE_KP_6, 39}, {SDL_SCANCODE_KP_2, 40},      // right, down
    {SDL_SCANCODE_KP_7, 36}, {SDL_SCANCODE_KP_1, 35},      // home, end
    {SDL_SCANCODE_KP_9, 33}, {SDL_SCANCODE_KP_3, 34},      // page up, page down
    {SDL_SCANCODE_KP_0, 45}, {SDL_SCANCODE_KP_PERIOD, 46}, // insert, delete
    {SDL_SCANCODE_KP_5, 12},                               // clear
};
// clang-format on

}  // namespace

int VirtualKeyOf(SDL_Scancode scancode) {
    for (const KeyCode& key : kKeys)
        if (key.scancode == scancode) return key.virtualKey;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL orders the digit row 1 to 9, then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 112 + (scancode - SDL_SCANCODE_F1);
    return 0;
}

int VirtualKeyOf(const SDL_Keysym& keysym) {
    constexpr int kPause = 19;
    if (keysym.sym == SDLK_p) return kPause;
    if ((keysym.mod & KMOD_NUM) == 0) {
        for (const KeyCode& key : kKeypadWithoutNumLock)
            if (key.scancode == keysym.scancode) return key.virtualKey;
    }
    return VirtualKeyOf(keysym.scancode);
}

}  // namespace drownlight
