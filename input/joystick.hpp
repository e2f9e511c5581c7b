// modInput: the joystick, device 0, read once per tick.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace drownlight {

// The joystick module's variables; they keep their values between games.
struct JoystickState {
    std::int32_t JoyId = 0;
    std::int32_t JoyCenterX = 0;
    std::int32_t JoyCenterY = 0;
    std::int32_t JoyX = 0;
    std::int32_t JoyY = 0;
    bool JoyButton[16] = {};
    // The last successful reading (the position record).
    std::int32_t RecordX = 0;
    std::int32_t RecordY = 0;
    std::uint32_t RecordButtons = 0;
};

// Opens device `id`: false when it is not there. A device found takes its rest position from
// where the stick stands.
bool InitJoystick(Platform& platform, JoystickState& joy, std::int32_t id);
// One reading into the module's variables; a failed read keeps the last one.
void ReadJoystick(Platform& platform, JoystickState& joy);
}  // namespace drownlight
