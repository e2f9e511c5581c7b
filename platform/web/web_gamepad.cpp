#include "platform/web/web_gamepad.hpp"

#include <algorithm>
#include <cmath>

namespace drownlight {

namespace {

// The desktop's figures (platform/sdl/sdl_joystick.cpp): a stick within the dead zone reads as
// the exact centre, each axis on its own; a d-pad direction is the stick at full deflection; a
// trigger counts once pulled half way.
constexpr int kDeadZone = 4000;
constexpr std::int32_t kFullLeft = -32768;
constexpr std::int32_t kFullRight = 32767;
constexpr double kTriggerDown = 0.5;

// The standard layout's buttons (the W3C Gamepad "standard" mapping).
// clang-format off
enum StandardButton {
    kA = 0, kB, kX, kY, kLeftShoulder, kRightShoulder, kLeftTrigger, kRightTrigger,
    kBack = 8, kStart, kUp = 12, kDown, kLeft, kRight,
};
// clang-format on

// The game's buttons from the standard layout, in the game's order (button 1 is bit 0): 1 to 3
// fire, 4 to 7 raise the shield; either trigger is button 7.
// clang-format off
constexpr struct {
    int pad;
    int bit;
} kButtonBits[] = {
    {kA, 0}, {kB, 1}, {kX, 2},                          // fire
    {kY, 3}, {kLeftShoulder, 4}, {kRightShoulder, 5},   // shield
    {kLeftTrigger, 6}, {kRightTrigger, 6},
};
// clang-format on

// An axis in the desktop's units, as the device gives it.
std::int32_t RawAxis(double value) {
    const double clamped = std::clamp(std::isfinite(value) ? value : 0.0, -1.0, 1.0);
    return static_cast<std::int32_t>(
        std::lround(clamped < 0 ? clamped * -kFullLeft : clamped * kFullRight));
}

std::int32_t Axis(double value) {
    const std::int32_t axis = RawAxis(value);
    return std::abs(axis) <= kDeadZone ? 0 : axis;
}

bool Held(const GamepadSnapshot& pad, int button) {
    const double value = pad.buttons[button];
    return std::isfinite(value) && value >= kTriggerDown;
}

std::int32_t Fold(std::int32_t axis, bool lower, bool higher) {
    if (lower) axis = kFullLeft;
    if (higher) axis = kFullRight;
    return axis;
}

}  // namespace

JoystickReading GameReading(const GamepadSnapshot& pad) {
    JoystickReading reading;
    reading.x = Axis(pad.axes[0]);
    reading.y = Axis(pad.axes[1]);
    if (!pad.standard) {
        for (int b = 0; b < GamepadSnapshot::kButtons; ++b)
            if (Held(pad, b)) reading.buttons |= 1u << b;
        return reading;
    }
    reading.x = Fold(reading.x, Held(pad, kLeft), Held(pad, kRight));
    reading.y = Fold(reading.y, Held(pad, kUp), Held(pad, kDown));
    for (const auto& b : kButtonBits)
        if (Held(pad, b.pad)) reading.buttons |= 1u << b.bit;
    return reading;
}

PadReading MenuReading(const GamepadSnapshot& pad) {
    PadReading reading;
    // The menus have their own thresholds for the stick (MenuPad).
    reading.x = RawAxis(pad.axes[0]);
    reading.y = RawAxis(pad.axes[1]);
    reading.a = Held(pad, kA);
    reading.b = Held(pad, kB);
    if (!pad.standard) return reading;
    reading.up = Held(pad, kUp);
    reading.down = Held(pad, kDown);
    reading.left = Held(pad, kLeft);
    reading.right = Held(pad, kRight);
    reading.start = Held(pad, kStart);
    reading.back = Held(pad, kBack);
    return reading;
}

}  // namespace drownlight
