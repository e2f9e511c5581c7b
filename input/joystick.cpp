#include "input/joystick.hpp"

namespace drownlight {

namespace {

// Only a successful read fills the position record; a failed one leaves the last reading.
void ReadIntoRecord(Platform& platform, JoystickState& joy) {
    JoystickReading reading;
    if (!platform.JoystickRead(joy.JoyId, reading)) return;
    joy.RecordX = reading.x;
    joy.RecordY = reading.y;
    joy.RecordButtons = reading.buttons;
}

}  // namespace

bool InitJoystick(Platform& platform, JoystickState& joy, std::int32_t id) {
    joy.JoyId = id;
    if (!platform.JoystickPresent(joy.JoyId)) return false;
    // Wherever the stick stands now is its rest position for this game.
    ReadIntoRecord(platform, joy);
    joy.JoyCenterX = joy.RecordX;
    joy.JoyCenterY = joy.RecordY;
    return true;
}

void ReadJoystick(Platform& platform, JoystickState& joy) {
    ReadIntoRecord(platform, joy);
    // The low sixteen bits only: buttons 17 and up are never seen.
    for (int i = 15; i >= 0; --i) joy.JoyButton[i] = (joy.RecordButtons >> i & 1u) != 0;
    joy.JoyX = joy.RecordX;
    joy.JoyY = joy.RecordY;
}

}  // namespace drownlight
