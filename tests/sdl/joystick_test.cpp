// The joystick device layer over SDL, driven by SDL's virtual joysticks.
#include "input/joystick.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/program.hpp"
#include "game/tick.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/sdl/sdl_joystick.hpp"
#include "tests/sdl/virtual_pad.hpp"

namespace drownlight {
namespace {

class SdlJoystickTest : public testing::VirtualPadTest {
  protected:
    JoystickReading Read() {
        // The reading starts as -1, -1, 0xdead so that a field Read leaves unwritten fails the
        // comparison instead of passing on a zero default. Read is expected to return true on
        // device 0 every time, including after an unplug, where it still succeeds and reports
        // rest.
        JoystickReading reading{-1, -1, 0xdead};
        EXPECT_TRUE(device.Read(0, reading));
        return reading;
    }

    // As a member, the device is built after the base fixture's subobject and destroyed before it.
    SdlJoystickDevice device;
};

TEST_F(SdlJoystickTest, NoDeviceNoJoystick) {
    JoystickReading reading;
    EXPECT_FALSE(device.Present(0));
    // With nothing attached, both Present and Read on device 0 fail.
    EXPECT_FALSE(device.Read(0, reading));
    Plug(false);
    // Found at the next look, only at device 0.
    EXPECT_FALSE(device.Present(1));
    EXPECT_TRUE(device.Present(0));
    // A single device is attached, so index 1 reads as absent even though index 0 is now present.
    EXPECT_FALSE(device.Read(1, reading));
}

// This test uses no fixture: it starts video itself, so the joystick and game controller
// subsystems can be seen coming up only when the device first looks.
TEST(SdlJoystickSubsystemTest, TheFirstLookStartsTheJoystickAndTheDeviceEndsIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        SdlJoystickDevice device;
        EXPECT_FALSE(device.Present(0));
        // Present(0) was the first look, and after it both the joystick and the game controller
        // subsystems are initialised.
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
        // Joystick events stay off: the game reads the devices itself.
        EXPECT_EQ(SDL_JoystickEventState(SDL_QUERY), SDL_IGNORE);
        EXPECT_EQ(SDL_GameControllerEventState(SDL_QUERY), SDL_IGNORE);
        // Two axes, four buttons and no hats; with nothing else attached, it takes index 0.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
        ASSERT_EQ(index, 0) << SDL_GetError();
        EXPECT_TRUE(device.Present(0));
        // Detached inside the scope, before the device is destroyed.
        SDL_JoystickDetachVirtual(0);
    }
    // Leaving the scope destroyed the device, which shut down the joystick subsystem but left
    // video running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Video was started by this test, so the test also ends it.
    SDL_Quit();
}

TEST_F(SdlJoystickTest, GameControllerStickPadAndButtonMapping) {
    Plug(true);
    ASSERT_TRUE(device.Present(0));
    struct Case {
        int axis, value;  // -1: none
        int button;       // -1: none
        // The expected x and y of the reading and its expected button bit word.
        std::int32_t x, y;
        std::uint32_t word;
    } cases[] = {
        {-1, 0, -1, 0, 0, 0},
        // The dead zone reads as the exact centre; one past it is reported as it is.
        {SDL_CONTROLLER_AXIS_LEFTX, 4000, -1, 0, 0, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, -4000, -1, 0, 0, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, 4001, -1, 4001, 0, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, -4001, -1, -4001, 0, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, -4001, -1, 0, -4001, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, -1, 0, 32767, 0},
        // The right stick does not steer.
        {SDL_CONTROLLER_AXIS_RIGHTX, -30000, -1, 0, 0, 0},
        // The d-pad at full deflection, over the stick.
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, SDL_CONTROLLER_BUTTON_DPAD_LEFT, -32768, 0, 0},
        {-1, 0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 32767, 0, 0},
        {-1, 0, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, -32768, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, -9000, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 32767, 0},
        // Fire: A, B, X are buttons 1 to 3; shield: Y, the shoulders and the triggers 4 to 7.
        {-1, 0, SDL_CONTROLLER_BUTTON_A, 0, 0, 1u << 0},
        {-1, 0, SDL_CONTROLLER_BUTTON_B, 0, 0, 1u << 1},
        {-1, 0, SDL_CONTROLLER_BUTTON_X, 0, 0, 1u << 2},
        {-1, 0, SDL_CONTROLLER_BUTTON_Y, 0, 0, 1u << 3},
        {-1, 0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, 0, 1u << 4},
        {-1, 0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 0, 1u << 5},
        // (A virtual trigger's range is the full axis, -32768 released.)
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, -1, 0, 0, 1u << 6},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, -1, 0, 0, 1u << 6},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -16384, -1, 0, 0, 0},
        // Start, back and the stick clicks are not the game's.
        {-1, 0, SDL_CONTROLLER_BUTTON_START, 0, 0, 0},
        {-1, 0, SDL_CONTROLLER_BUTTON_BACK, 0, 0, 0},
        {-1, 0, SDL_CONTROLLER_BUTTON_LEFTSTICK, 0, 0, 0},
    };
    // Each case runs on its own: Rest puts every controller axis and button back to rest first, so
    // nothing from the previous case carries over.
    for (const Case& c : cases) {
        Rest(SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
        // For example, LEFTX at 4000 reads x 0 and at 4001 reads x 4001. With LEFTX at 20000 and
        // DPAD_LEFT held, x is -32768 because the d-pad wins. Both triggers set the same bit 6.
        if (c.axis >= 0) Axis(c.axis, c.value);
        if (c.button >= 0) Button(c.button, true);
        const JoystickReading r = Read();
        EXPECT_EQ(r.x, c.x) << "axis " << c.axis << " button " << c.button;
        EXPECT_EQ(r.y, c.y) << "axis " << c.axis << " button " << c.button;
        EXPECT_EQ(r.buttons, c.word) << "axis " << c.axis << " button " << c.button;
    }
}

TEST_F(SdlJoystickTest, PlainJoystickRawAxesButtonsAndHat) {
    Plug(false);
    ASSERT_TRUE(device.Present(0));
    // The plain joystick has the same dead zone. Y at 3999 reads 0, and x at -4001 passes through
    // unchanged.
    Axis(0, -4001);
    Axis(1, 3999);
    JoystickReading r = Read();
    EXPECT_EQ(r.x, -4001);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.buttons, 0u);
    // Button n is bit n - 1, up to the twentieth; the game itself looks at sixteen.
    for (int b = 0; b < 20; ++b) {
        // Rests the two axes and twenty buttons used here, so that only button b is down when the
        // button word is checked.
        Rest(2, 20);
        Button(b, true);
        EXPECT_EQ(Read().buttons, 1u << b) << b;
    }
    Rest(2, 20);
    // A hat direction reads as full deflection on both axes, and SDL_HAT_CENTERED brings both back
    // to 0.
    SDL_JoystickSetVirtualHat(virtual_, 0, SDL_HAT_LEFTUP);
    r = Read();
    EXPECT_EQ(r.x, -32768);
    EXPECT_EQ(r.y, -32768);
    SDL_JoystickSetVirtualHat(virtual_, 0, SDL_HAT_CENTERED);
    r = Read();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
}

TEST_F(SdlJoystickTest, UnpluggedReadsAsRestAndReplugIsFoundAtTheNextLook) {
    Plug(true);
    ASSERT_TRUE(device.Present(0));
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Read().buttons, 1u);
    // After the unplug, Read still succeeds but reports rest. Present turns false only at the next
    // look.
    Unplug();
    const JoystickReading r = Read();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.buttons, 0u);
    EXPECT_FALSE(device.Present(0));
    // The replug is of the plain kind, and it is read through the plain mapping, where button 2 is
    // bit 2.
    Plug(false);
    EXPECT_TRUE(device.Present(0));
    Button(2, true);
    EXPECT_EQ(Read().buttons, 1u << 2);
}

// The game on the headless window layer, its joystick from the SDL device layer.
class SdlStickPlatform : public HeadlessPlatform {
  public:
    SdlJoystickDevice device;
    // These overrides send the game's joystick queries to the SDL device. Everything else comes
    // from HeadlessPlatform.
    bool JoystickPresent(int id) override { return device.Present(id); }
    bool JoystickRead(int id, JoystickReading& reading) override {
        return device.Read(id, reading);
    }
};

class SdlJoystickGameTest : public SdlJoystickTest {
  protected:
    SdlStickPlatform platform;
    // The order of these members matters. program is built on platform, game refers to
    // program.game and s refers to game.state, so each must be declared after what it uses.
    Program program{platform};
    Game& game = program.game;
    State& s = game.state;

    // A game at level 1 with a controller at rest when the play field loaded.
    PlayField& Running() {
        // The controller is plugged before the play field is loaded, so the play field sees it at
        // rest when it loads.
        Plug(true);
        PlayField& pf = game.PlayFld();
        s.GameOver = False;
        pf.TimerInterval = s.TDel;
        s.Lives = 9;
        s.ShieldUp = False;
        s.ShieldAge = 0;
        pf.PShield().Visible = false;
        return pf;
    }
    void Tick() {
        // The headless clock moves on by the program's own timer interval before one timer tick
        // runs.
        platform.clock += program.TimerInterval();
        Timer1_Timer(game);
    }
    void TearDown() override {
        // The pad is unplugged before the base fixture tears down.
        Unplug();
        SdlJoystickTest::TearDown();
    }
};

TEST_F(SdlJoystickGameTest, SteersJustOutsideTheDeadZoneAndVerticalWins) {
    PlayField& pf = Running();
    EXPECT_EQ(game.joystick.JoyCenterX, 0);
    EXPECT_EQ(game.joystick.JoyCenterY, 0);
    struct Case {
        // The expected heading and ship picture after one tick with the left stick at x, y.
        int x, y, heading, picture;
    } cases[] = {
        {-4000, 0, 0, 0},     {0, 4000, 0, 0},       {-4001, 0, 1, 3},
        {4001, 0, 2, 4},      {0, -4001, 3, 10},     {0, 4001, 4, 2},
        {-30000, 4001, 4, 2}, {30000, -4001, 3, 10}, {-30000, 3000, 1, 3},
    };
    for (const Case& c : cases) {
        // Heading and picture are reset each case, so the check reflects this tick alone.
        s.Heading = 0;
        pf.Ship().Picture = 0;
        Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        Tick();
        EXPECT_EQ(s.Heading, c.heading) << c.x << "," << c.y;
        EXPECT_EQ(pf.Ship().Picture, c.picture) << c.x << "," << c.y;
    }
}

TEST_F(SdlJoystickGameTest, FireButtonsLaunchAVolley) {
    for (int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X}) {
        PlayField& pf = Running();
        s.Weapons = 10;
        s.VolleyOut = False;
        // The four elements start hidden before the button tick.
        for (Element* t : {&pf.PF1WB(), &pf.PF2EB(), &pf.PF3NB(), &pf.PF4SB()}) t->Visible = false;
        Button(button, true);
        Tick();
        // One tick with a fire button held sets VolleyOut and takes Weapons from 10 to 9.
        EXPECT_EQ(s.VolleyOut, True) << button;
        EXPECT_EQ(s.Weapons, 9) << button;
        Button(button, false);
        Unplug();
        // Unplugging and unloading lets the next button's Running plug the pad and load the play
        // field afresh.
        game.Unload(game.playFld);
    }
}

TEST_F(SdlJoystickGameTest, ShieldButtonsRaiseTheShield) {
    // The -1 entry stands for the left trigger pulled fully instead of a button.
    const int buttons[] = {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                           SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, -1};
    for (int button : buttons) {
        Running();
        s.Shields = 3;
        if (button >= 0) {
            Button(button, true);
        } else {
            Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
        }
        Tick();
        EXPECT_EQ(s.ShieldUp, True) << button;
        // Raising the shield takes Shields from 3 to 2.
        EXPECT_EQ(s.Shields, 2) << button;
        Unplug();
        game.Unload(game.playFld);
    }
}

TEST_F(SdlJoystickGameTest, UnpluggedMidGameTheSubCoastsAndNothingFires) {
    PlayField& pf = Running();
    s.Weapons = 10;
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    // While the pad is plugged, the stick held left steers to heading 1.
    Tick();
    EXPECT_EQ(s.Heading, 1);
    Button(SDL_CONTROLLER_BUTTON_Y, true);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    // Fire and shield buttons are down when the pad goes. After this, the tick must see rest, not
    // the last state.
    Unplug();
    s.Heading = 2;
    s.ShieldUp = False;
    pf.PShield().Visible = false;
    const int shields = s.Shields;
    s.VolleyOut = False;
    for (Element* t : {&pf.PF1WB(), &pf.PF2EB(), &pf.PF3NB(), &pf.PF4SB()}) t->Visible = false;
    Tick();
    // Heading 2 is kept, nothing fires and no shield is used. The game's own joystick state also
    // reads centred, with its first button up.
    EXPECT_EQ(s.Heading, 2);
    EXPECT_EQ(s.Shields, shields);
    EXPECT_EQ(s.VolleyOut, False);
    EXPECT_EQ(game.joystick.JoyX, 0);
    EXPECT_FALSE(game.joystick.JoyButton[0]);
}

}  // namespace
}  // namespace drownlight
