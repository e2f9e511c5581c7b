#include "input/joystick.hpp"

#include "game/game.hpp"

namespace drownlight {

namespace {

// Only a successful read fills the position record; a failed one leaves the last reading.
void ReadIntoRecord(Game& game) {
    JoystickReading reading;
    auto& joy = game.joystick;
    if (!game.platform.JoystickRead(joy.JoyId, reading)) return;
    joy.RecordX = reading.x;
    joy.RecordY = reading.y;
    joy.RecordButtons = reading.buttons;
}

}  // namespace

bool InitJoystick(Game& game, std::int32_t id) {
    auto& joy = game.joystick;
    joy.JoyId = id;
    if (!game.platform.JoystickPresent(joy.JoyId)) return false;
    // Wherever the stick stands now is its rest position for this game.
    ReadIntoRecord(game);
    joy.JoyCenterX = joy.RecordX;
    joy.JoyCenterY = joy.RecordY;
    return true;
}

void ReadJoystick(Game& game) {
    auto& joy = game.joystick;
    ReadIntoRecord(game);
    // The low sixteen bits only: buttons 17 and up are never seen.
    for (int i = 15; i >= 0; --i) joy.JoyButton[i] = (joy.RecordButtons >> i & 1u) != 0;
    joy.JoyX = joy.RecordX;
    joy.JoyY = joy.RecordY;
}

}  // namespace drownlight
