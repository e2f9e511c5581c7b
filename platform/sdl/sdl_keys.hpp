// SDL's key scancodes as the game's virtual-key codes.
#pragma once

#include <SDL.h>

namespace drownlight {

// The virtual-key code of a key (both Shift keys are 16), or 0 for a key the game has no
// code for.
int VirtualKeyOf(SDL_Scancode scancode);
// The same for a key as pressed, where P, whatever its place in the keyboard's layout, is a
// second Pause key for keyboards without one, and the keypad with NumLock off gives the arrows
// and the other keys printed on it.
int VirtualKeyOf(const SDL_Keysym& keysym);

}  // namespace drownlight
