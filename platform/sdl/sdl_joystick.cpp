#include "platform/sdl/sdl_joystick.hpp"

#include <SDL.h>

#include <cstdlib>

namespace drownlight {

namespace {

// Positions within this distance of the centre read as the exact centre, so a stick at rest,
// or one that drifts a little, never steers. Each axis has its own: a stick pushed left with a
// little wobble up or down still steers left (the game lets the vertical axis win).
constexpr int kDeadZone = 4000;
constexpr std::int32_t kFullLeft = -32768;  // SDL's axes: smaller is left and up
constexpr std::int32_t kFullRight = 32767;
// A trigger counts as a button once pulled half way.
constexpr int kTriggerDown = 16384;

std::int32_t OutsideDeadZone(int value) {
    return std::abs(value) <= kDeadZone ? 0 : value;
}

// A d-pad direction overrides the stick at full deflection.
std::int32_t Fold(std::int32_t axis, bool lower, bool higher) {
    if (lower) axis = kFullLeft;
    if (higher) axis = kFullRight;
    return axis;
}

// Game controllers: the fixed button mapping, as the game's button numbers (1 is bit 0).
// Buttons 1 to 3 fire; 4 to 7 raise the shield. Back, Start and the stick clicks are not used.
constexpr SDL_GameControllerButton kControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,             // 1
    SDL_CONTROLLER_BUTTON_B,             // 2
    SDL_CONTROLLER_BUTTON_X,             // 3
    SDL_CONTROLLER_BUTTON_Y,             // 4
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,  // 5
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER  // 6
};
constexpr int kTriggerButtonBit = 6;  // button 7: either trigger

void ReadController(SDL_GameController* pad, JoystickReading& reading) {
    auto down = [&](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0;
    };
    reading.x = Fold(OutsideDeadZone(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                     down(SDL_CONTROLLER_BUTTON_DPAD_LEFT), down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    reading.y = Fold(OutsideDeadZone(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)),
                     down(SDL_CONTROLLER_BUTTON_DPAD_UP), down(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    std::uint32_t word = 0;
    for (std::uint32_t bit = 0; bit < std::size(kControllerButtons); ++bit)
        if (down(kControllerButtons[bit])) word |= 1u << bit;
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kTriggerDown ||
        SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kTriggerDown)
        word |= 1u << kTriggerButtonBit;
    reading.buttons = word;
}

// Other joysticks: axes 0 and 1 and the buttons as they come, with the first hat folded in as
// a d-pad.
void ReadRaw(SDL_Joystick* stick, JoystickReading& reading) {
    const int axes = SDL_JoystickNumAxes(stick);
    reading.x = axes > 0 ? OutsideDeadZone(SDL_JoystickGetAxis(stick, 0)) : 0;
    reading.y = axes > 1 ? OutsideDeadZone(SDL_JoystickGetAxis(stick, 1)) : 0;
    if (SDL_JoystickNumHats(stick) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(stick, 0);
        reading.x = Fold(reading.x, (hat & SDL_HAT_LEFT) != 0, (hat & SDL_HAT_RIGHT) != 0);
        reading.y = Fold(reading.y, (hat & SDL_HAT_UP) != 0, (hat & SDL_HAT_DOWN) != 0);
    }
    std::uint32_t word = 0;
    const int buttons = SDL_JoystickNumButtons(stick);
    for (int b = 0; b < buttons && b < 32; ++b)
        if (SDL_JoystickGetButton(stick, b)) word |= 1u << b;
    reading.buttons = word;
}

void ReadControllerPad(SDL_GameController* pad, PadReading& reading) {
    auto down = [&](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0;
    };
    reading.x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    reading.y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    reading.up = down(SDL_CONTROLLER_BUTTON_DPAD_UP);
    reading.down = down(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    reading.left = down(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    reading.right = down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    reading.a = down(SDL_CONTROLLER_BUTTON_A);
    reading.b = down(SDL_CONTROLLER_BUTTON_B);
    reading.start = down(SDL_CONTROLLER_BUTTON_START);
    reading.back = down(SDL_CONTROLLER_BUTTON_BACK);
}

void ReadRawPad(SDL_Joystick* stick, PadReading& reading) {
    const int axes = SDL_JoystickNumAxes(stick);
    reading.x = axes > 0 ? SDL_JoystickGetAxis(stick, 0) : 0;
    reading.y = axes > 1 ? SDL_JoystickGetAxis(stick, 1) : 0;
    const Uint8 hat = SDL_JoystickNumHats(stick) > 0 ? SDL_JoystickGetHat(stick, 0) : 0;
    reading.up = (hat & SDL_HAT_UP) != 0;
    reading.down = (hat & SDL_HAT_DOWN) != 0;
    reading.left = (hat & SDL_HAT_LEFT) != 0;
    reading.right = (hat & SDL_HAT_RIGHT) != 0;
    const int buttons = SDL_JoystickNumButtons(stick);
    reading.a = buttons > 0 && SDL_JoystickGetButton(stick, 0) != 0;
    reading.b = buttons > 1 && SDL_JoystickGetButton(stick, 1) != 0;
}

}  // namespace

struct SdlJoystickDevice::Impl {
    bool ownsSubsystems = false;  // this device started SDL's joystick subsystems
    int id = -1;
    SDL_GameController* pad = nullptr;  // set when SDL knows the device as a game controller
    SDL_Joystick* stick = nullptr;      // the pad's joystick, or the raw joystick

    void Close() {
        // SDL closes every device itself when its subsystem quits.
        if (pad && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
            SDL_GameControllerClose(pad);
        else if (stick && SDL_WasInit(SDL_INIT_JOYSTICK))
            SDL_JoystickClose(stick);
        pad = nullptr;
        stick = nullptr;
        id = -1;
    }
};

namespace {
// Joystick events stay off: with them on, SDL wakes its event wait every millisecond. The
// devices are updated by hand when they are read.
void UpdateDevices() {
    if (SDL_JoystickEventState(SDL_QUERY) != SDL_IGNORE) SDL_JoystickEventState(SDL_IGNORE);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) &&
        SDL_GameControllerEventState(SDL_QUERY) != SDL_IGNORE)
        SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickUpdate();
}
}  // namespace

SdlJoystickDevice::~SdlJoystickDevice() {
    if (impl_) {
        impl_->Close();
        if (impl_->ownsSubsystems && SDL_WasInit(SDL_INIT_JOYSTICK))
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    }
    delete impl_;
}

bool SdlJoystickDevice::Present(int id) {
    if (!impl_) impl_ = new Impl;
    impl_->Close();
    // The joystick subsystems start with the first look, unless the program started them.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && !impl_->ownsSubsystems) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return false;
        impl_->ownsSubsystems = true;
    }
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return false;
    UpdateDevices();  // finds devices plugged in since the last look
    if (id < 0 || id >= SDL_NumJoysticks()) return false;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(id)) {
        impl_->pad = SDL_GameControllerOpen(id);
        if (impl_->pad) impl_->stick = SDL_GameControllerGetJoystick(impl_->pad);
    }
    if (!impl_->stick) impl_->stick = SDL_JoystickOpen(id);
    if (!impl_->stick) return false;
    impl_->id = id;
    return true;
}

bool SdlJoystickDevice::Update(int id) {
    if (!impl_ || !impl_->stick || id != impl_->id || !SDL_WasInit(SDL_INIT_JOYSTICK)) return false;
    UpdateDevices();
    return true;
}

bool SdlJoystickDevice::Read(int id, JoystickReading& reading) {
    if (!Update(id)) return false;
    reading = JoystickReading{};
    // Unplugged since it was found: at rest, no button down, until the next look finds it.
    if (!SDL_JoystickGetAttached(impl_->stick)) return true;
    if (impl_->pad) {
        ReadController(impl_->pad, reading);
    } else {
        ReadRaw(impl_->stick, reading);
    }
    return true;
}

bool SdlJoystickDevice::ReadPad(int id, PadReading& reading) {
    if (!Update(id) || !SDL_JoystickGetAttached(impl_->stick)) return false;
    reading = PadReading{};
    if (impl_->pad) {
        ReadControllerPad(impl_->pad, reading);
    } else {
        ReadRawPad(impl_->stick, reading);
    }
    return true;
}

}  // namespace drownlight
