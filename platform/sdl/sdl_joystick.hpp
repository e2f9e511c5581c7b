// The joystick device layer over SDL: device 0 as a presence test, two axes (smaller is left
// and up) and a button word (button 1 is bit 0). Game pads that SDL knows as game controllers
// report their left stick and a fixed button mapping.
#pragma once

#include "platform/menu_pad.hpp"
#include "platform/platform.hpp"

namespace drownlight {

class SdlJoystickDevice {
  public:
    SdlJoystickDevice() = default;
    ~SdlJoystickDevice();
    SdlJoystickDevice(const SdlJoystickDevice&) = delete;
    SdlJoystickDevice& operator=(const SdlJoystickDevice&) = delete;

    // Looks for device `id` afresh (a device plugged in since the last look is found here).
    bool Present(int id);
    // The device's position and buttons; false when there is no device to read. A device
    // unplugged since it was found reads as a stick at rest with no button down.
    bool Read(int id, JoystickReading& reading);
    // The device as the title and options screens read it: the left stick and d-pad (a plain
    // joystick's first two axes and first hat), A and B (its buttons 1 and 2), Start and Back.
    // False when there is no device to read, or it has been unplugged.
    bool ReadPad(int id, PadReading& reading);

  private:
    // Brings the device's state up to date; false when device `id` is not the one found.
    bool Update(int id);
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace drownlight
