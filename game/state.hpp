// The play field's state record: every counter, flag and per-level value of the game. It lives
// for the whole run of the program; unloading the play field does not touch it.
#pragma once

#include <cstdint>

namespace drownlight {

using Flag = std::int16_t;  // true is -1, false 0
inline constexpr Flag True = -1;
inline constexpr Flag False = 0;

struct State {
    // Public: the other screens read or write these.
    std::int16_t PShValMax = 0;
    std::int16_t Accel = 0;
    std::int32_t Lives = 0;
    std::int32_t Shields = 0;
    std::int16_t Weapons = 0;
    Flag GameOver = False;
    std::int32_t Mult = 0;
    std::int16_t TDel = 0;

    // The play field's own.
    std::int16_t Heading = 0;
    std::int16_t SubSpeed = 0;
    std::int16_t TreasuresNeeded = 0;
    Flag SpreadOut = False;
    Flag VolleyOut = False;
    std::int16_t MineIdx = 0;
    std::int16_t SpreadIdx = 0;
    std::int32_t MineDX = 0;
    std::int16_t MineDY = 0;
    std::int32_t TreasureDriftX = 0;
    std::int16_t TreasureDriftY = 0;
    std::int16_t TreasureDriftAge = 0;
    Flag ShieldUp = False;
    std::int16_t ShieldAge = 0;
    std::int16_t VolleyAge = 0;
    std::int32_t Score = 0;
    std::int32_t TopScore = 0;
    std::int32_t Level = 0;
    std::int16_t TreasuresGot = 0;
    std::int16_t TreasureClock = 0;
    std::int16_t PauseToggle = 0;
    std::int16_t HunterClimbs = 0;
    std::int32_t SubBaseSpeed = 0;
    std::int16_t HunterSpeed = 0;
    std::int16_t SpreadPattern = 0;
    std::int16_t SpreadFan = 0;
    std::int16_t HunterBrake = 0;
};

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

}  // namespace drownlight
