// SDL's virtual joystick at device index 0, for the tests of the SDL layer's joystick and menus:
// SDL started on its dummy video driver, a device plugged and unplugged, its axes and buttons set.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace drownlight::testing {

class VirtualPadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Without a focused window SDL drops joystick input unless told otherwise.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
    }
    void TearDown() override {
        Unplug();
        SDL_Quit();
    }

    // A virtual device at index 0, at rest: a game controller, or a plain joystick with two
    // axes, a hat and twenty buttons.
    void Plug(bool controller = true) {
        const int index =
            controller
                ? SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0)
                : SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 20, 1);
        ASSERT_EQ(index, 0) << SDL_GetError();
        virtual_ = SDL_JoystickOpen(index);
        ASSERT_NE(virtual_, nullptr);
        Rest(controller ? SDL_CONTROLLER_AXIS_MAX : 2, 0);
    }
    void Unplug() {
        if (!virtual_) return;
        SDL_JoystickClose(virtual_);
        virtual_ = nullptr;
        SDL_JoystickDetachVirtual(0);
    }
    void Axis(int axis, int value) {
        SDL_JoystickSetVirtualAxis(virtual_, axis, static_cast<Sint16>(value));
    }
    void Button(int button, bool down) {
        SDL_JoystickSetVirtualButton(virtual_, button, down ? 1 : 0);
    }
    // Axes at 0 (a controller's triggers released) and the first `buttons` buttons up.
    void Rest(int axes, int buttons) {
        for (int a = 0; a < axes; ++a) Axis(a, 0);
        if (axes == SDL_CONTROLLER_AXIS_MAX) {
            Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        }
        for (int b = 0; b < buttons; ++b) Button(b, false);
    }

    SDL_Joystick* virtual_ = nullptr;
};

}  // namespace drownlight::testing
