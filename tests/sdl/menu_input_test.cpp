// The title and options screens' keys and pad in the SDL window layer (dummy video driver, SDL's
// virtual game controller): keys as a dialog takes them and the pad's buttons and directions,
// handed to the program as clicks; the play field's keys untouched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/sdl_menu_input.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "tests/sdl/dummy_video.hpp"
#include "tests/sdl/virtual_pad.hpp"

namespace drownlight::testing {
namespace {

struct Clicks : EventSink {
    std::vector<int> keys;
    std::vector<std::string> clicked;
    void OnKeyDown(int code) override { keys.push_back(code); }
    void OnClick(Screen& screen, int index) override {
        clicked.push_back(screen.at(index).Name);
        if (screen.at(index).Role == ButtonRole::Cancel) screen.Visible = false;  // as "x" does
    }
    void OnCloseRequest() override {}
};

// A screen like the title, with a default and a cancel button, and a check box between.
Screen MenuScreen() {
    Screen s;
    s.Name = "UnivTS";
    s.ClientWidth = 6015;
    s.ClientHeight = 6420;
    s.Loaded = true;
    s.Visible = true;
    Element start = MakeElement("Begin", ElementKind::Button, 2223, 4257, 1815, 358);
    start.Role = ButtonRole::Default;
    s.Elements.push_back(start);
    s.Elements.push_back(MakeElement("Box", ElementKind::CheckBox, 300, 300, 1500, 255));
    Element quit = MakeElement("Quit", ElementKind::Button, 5520, 4200, 375, 255);
    quit.Role = ButtonRole::Cancel;
    s.Elements.push_back(quit);
    return s;
}

std::string Shown(const Screen& screen) {
    std::string shown;
    for (const Element& e : screen.Elements)
        if (e.Focused) shown += e.Name;
    return shown;
}

class SdlMenuKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseDummyDrivers();
        std::string error;
        ASSERT_TRUE(platform.Open(error)) << error;
        platform.SetSink(&sink);
        platform.ScreenLoaded(title);
        platform.PumpEvents();  // shown
    }

    void Key(const Screen& screen, SDL_Scancode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(platform.WindowOf(screen));
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    SdlPlatform platform;
    Clicks sink;
    Screen title = MenuScreen();
};

TEST_F(SdlMenuKeysTest, KeysOnAMenuScreenAreClicksAsInADialog) {
    struct Case {
        std::vector<std::pair<SDL_Scancode, Uint16>> keys;
        std::vector<std::string> clicked;
        const char* shown;
    };
    const Case cases[] = {
        {{{SDL_SCANCODE_RETURN, KMOD_NONE}}, {"Begin"}, "Begin"},
        {{{SDL_SCANCODE_KP_ENTER, KMOD_NONE}}, {"Begin"}, "Begin"},
        {{{SDL_SCANCODE_SPACE, KMOD_NONE}}, {"Begin"}, "Begin"},
        {{{SDL_SCANCODE_TAB, KMOD_NONE}, {SDL_SCANCODE_SPACE, KMOD_NONE}}, {"Box"}, "Box"},
        {{{SDL_SCANCODE_TAB, KMOD_LSHIFT}, {SDL_SCANCODE_RETURN, KMOD_NONE}}, {"Quit"}, ""},
        {{{SDL_SCANCODE_DOWN, KMOD_NONE}, {SDL_SCANCODE_RETURN, KMOD_NONE}}, {"Begin"}, "Box"},
        {{{SDL_SCANCODE_ESCAPE, KMOD_NONE}}, {"Quit"}, ""},
        // With Ctrl or Alt the keys are the desktop's; letters are nothing.
        {{{SDL_SCANCODE_SPACE, KMOD_LCTRL}, {SDL_SCANCODE_TAB, KMOD_LALT}, {SDL_SCANCODE_A, 0}},
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys.size() << " keys, " << c.shown);
        sink.clicked.clear();
        title.Visible = true;
        platform.PumpEvents();
        for (const auto& [code, mod] : c.keys) Key(title, code, mod);
        platform.PumpEvents();
        EXPECT_EQ(sink.clicked, c.clicked);
        EXPECT_EQ(Shown(title), c.shown);  // hidden again when "x" hid the screen
        title.Visible = false;             // the next case starts on a screen shown afresh
        platform.PumpEvents();
    }
    EXPECT_TRUE(sink.keys.empty());  // none of it reached the game as keys
}

// A held key's repeats move the focus on but press nothing: Enter held from the title must not
// press Start on the options screen as well.
TEST_F(SdlMenuKeysTest, RepeatsMoveTheFocusAndPressNothing) {
    Key(title, SDL_SCANCODE_RETURN, KMOD_NONE, true);
    Key(title, SDL_SCANCODE_SPACE, KMOD_NONE, true);
    Key(title, SDL_SCANCODE_ESCAPE, KMOD_NONE, true);
    Key(title, SDL_SCANCODE_TAB, KMOD_NONE, true);
    platform.PumpEvents();
    EXPECT_TRUE(sink.clicked.empty());
    EXPECT_EQ(Shown(title), "Box");
}

TEST_F(SdlMenuKeysTest, TheMousePressHidesTheFocusAndTakesItToTheControl) {
    Key(title, SDL_SCANCODE_TAB);
    platform.PumpEvents();
    EXPECT_EQ(Shown(title), "Box");
    // Pressed on "x": focused there, hidden; the release clicks it as ever.
    const int u = platform.Scale();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(platform.WindowOf(title));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 370 * u;
    e.button.y = 285 * u;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    platform.PumpEvents();
    EXPECT_EQ(Shown(title), "");
    EXPECT_EQ(title.at(platform.Menus()->Focus().Focused(title)).Name, "Quit");
}

// The play field's keys, and every key during a playback, stay keys.
TEST_F(SdlMenuKeysTest, ThePlayFieldAndAPlaybackKeepTheirKeys) {
    Screen field;
    field.Name = "PlayFld";
    field.ClientWidth = 7470;
    field.ClientHeight = 5640;
    field.Loaded = field.Visible = true;
    platform.ScreenLoaded(field);
    platform.PumpEvents();
    Key(field, SDL_SCANCODE_RETURN);
    Key(field, SDL_SCANCODE_ESCAPE);
    Key(field, SDL_SCANCODE_TAB);
    platform.PumpEvents();
    EXPECT_EQ(sink.keys, (std::vector<int>{13, 27, 9}));
    platform.TakeKeysFromEveryWindow();
    Key(title, SDL_SCANCODE_RETURN);
    platform.PumpEvents();
    EXPECT_EQ(sink.keys, (std::vector<int>{13, 27, 9, 13}));
    EXPECT_TRUE(sink.clicked.empty());
    EXPECT_EQ(Shown(title), "");
}

// ---- The pad, read by the menus' own device on SDL's virtual game controller.

class SdlMenuPadTest : public VirtualPadTest {
  protected:
    // Reads the pad at `ms` and returns when it asks to be read next, in ms from then.
    std::int64_t Read(std::int64_t ms) {
        const std::int64_t now = ms * 1000000;
        const std::int64_t next = menus.ReadPad(&title, now, &sink);
        return next < 0 ? -1 : (next - now) / 1000000;
    }

    SdlMenuInput menus;
    Clicks sink;
    Screen title = MenuScreen();
};

TEST_F(SdlMenuPadTest, APadsButtonsAndDirectionsAreTheDialogsKeys) {
    Plug();
    Button(SDL_CONTROLLER_BUTTON_A, true);  // held from before: presses nothing
    EXPECT_EQ(Read(0), 20);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Read(20);
    EXPECT_TRUE(sink.clicked.empty());
    EXPECT_EQ(Shown(title), "");

    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Read(40);
    EXPECT_EQ(Shown(title), "Box");
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // the stick up
    Read(60);
    EXPECT_EQ(Shown(title), "Begin");
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Read(80);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Read(100);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Button(SDL_CONTROLLER_BUTTON_START, true);
    Read(120);
    Button(SDL_CONTROLLER_BUTTON_START, false);
    Button(SDL_CONTROLLER_BUTTON_BACK, true);
    Read(140);
    EXPECT_EQ(sink.clicked, (std::vector<std::string>{"Begin", "Begin", "Quit"}));
}

TEST_F(SdlMenuPadTest, WithoutAPadItIsLookedForOnceASecond) {
    EXPECT_EQ(Read(0), 1000);
    EXPECT_EQ(Read(500), 500);  // not looked for again yet
    Plug();
    EXPECT_EQ(Read(1000), 20);
    Button(SDL_CONTROLLER_BUTTON_B, true);
    Read(1020);
    EXPECT_EQ(sink.clicked, std::vector<std::string>{"Quit"});
    Unplug();
    EXPECT_EQ(Read(1040), 1000);
    // No screen of the menus has the keyboard: not read at all.
    EXPECT_EQ(menus.ReadPad(nullptr, 0, &sink), -1);
}

}  // namespace
}  // namespace drownlight::testing
