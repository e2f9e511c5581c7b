// A game pad as the browser's Gamepad API shows it, read as the desktop reads a pad: in a game,
// the left stick and the d-pad steer, A, B and X are the game's buttons 1 to 3 (fire), Y, the
// shoulders and the triggers its buttons 4 to 7 (shield); on the title and options screens, its
// stick, d-pad, A, B, Start and Back work the menus (platform/menu_pad.hpp). A pad the browser
// does not know (no "standard" mapping) reads as a plain joystick: its first two axes and its
// buttons as they come (the first two as A and B on the menus), as the desktop reads a joystick
// that is no game controller.
#pragma once

#include <cstdint>

#include "platform/menu_pad.hpp"
#include "platform/platform.hpp"

namespace drownlight {

// What the page reads of the first connected pad (navigator.getGamepads()).
struct GamepadSnapshot {
    static constexpr int kButtons = 32;
    bool standard = false;          // the browser's standard layout
    double axes[2] = {0, 0};        // the first two axes, -1 (left, up) to 1
    double buttons[kButtons] = {};  // each button's value, 0 to 1 (1 for a button pressed)
};

// The reading the game is given, in the desktop's units (-32768 to 32767 for the axes).
JoystickReading GameReading(const GamepadSnapshot& pad);
// The reading the menus are given.
PadReading MenuReading(const GamepadSnapshot& pad);

}  // namespace drownlight
