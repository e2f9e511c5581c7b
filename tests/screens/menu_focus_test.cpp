// Keyboard access to the title and options screens: the keys, the focus they move, and the clicks
// they make, handed to the game as the mouse's are.
#include "platform/menu_focus.hpp"

#include <string>
#include <vector>

#include "tests/screens/fixture.hpp"

namespace drownlight::testing {
namespace {

constexpr int kTab = 9, kEnter = 13, kEscape = 27, kSpace = 32;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

struct Key {
    int code;
    bool shift = false;
};

class MenuFocusTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        StartRun();
    }

    // Hands the keys to the focus on the screen, clicking what they press as the window layer
    // does; returns the names of the elements clicked.
    std::vector<std::string> Keys(Screen& screen, std::initializer_list<Key> keys) {
        std::vector<std::string> clicked;
        for (const Key& key : keys) {
            const auto command = MenuCommandOfKey(key.code, key.shift);
            if (!command) continue;
            const int click = focus.Take(screen, *command);
            if (click < 0) continue;
            clicked.push_back(screen.at(click).Name);
            program->OnClick(screen, click);
        }
        return clicked;
    }
    std::string FocusedName(const Screen& screen) {
        const int i = focus.Focused(screen);
        return i < 0 ? "" : screen.at(i).Name;
    }
    // The element whose focus shows, or "" when none does.
    static std::string Shown(const Screen& screen) {
        std::string shown;
        for (const Element& e : screen.Elements)
            if (e.Focused) shown += e.Name;
        return shown;
    }

    // The title screen as the program starts, or the options screen behind it.
    Screen& ScreenNamed(const std::string& name) {
        if (name == "UnivTS") return game().UnivTS();
        return game().Options();
    }

    MenuFocus focus;
};

// The order of the controls is the order in which each screen lists them: on the options screen
// the speed boxes (column by column), the play options, then Start.
TEST_F(MenuFocusTest, TabAndTheArrowsGoRoundTheControlsInTheScreensOrder) {
    struct Case {
        const char* screen;
        std::initializer_list<Key> keys;
        const char* focused;
    };
    const Case cases[] = {
        {"UnivTS", {}, "Begin"},  // the default button first
        {"UnivTS", {{kTab}}, "Quit"},
        {"UnivTS", {{kTab}, {kTab}}, "Begin"},  // round
        {"UnivTS", {{kTab, true}}, "Quit"},
        {"UnivTS", {{kRight}}, "Quit"},
        {"UnivTS", {{kDown}, {kUp}}, "Begin"},
        {"UnivTS", {{kLeft}}, "Quit"},
        {"Options", {}, "OKBtn"},
        {"Options", {{kTab}}, "Frame3"},
        {"Options", {{kDown}, {kDown}}, "Frame2"},
        {"Options", {{kTab}, {kTab}, {kTab}}, "DefSpeed"},
        {"Options", {{kTab}, {kTab}, {kTab}, {kTab}, {kTab}}, "Slow2"},
        {"Options", {{kTab}, {kTab}, {kTab}, {kTab}, {kTab}, {kTab}}, "Check1"},
        {"Options", {{kTab, true}}, "Check5"},
        {"Options", {{kUp}, {kUp}, {kUp}, {kUp}, {kUp}}, "Check1"},
        {"Options", {{kLeft}, {kRight}}, "OKBtn"},
        {"Options", {{kTab, true}, {kTab}}, "OKBtn"},
        // Keys that are no command move nothing (and Shift alone is no Shift+Tab).
        {"Options", {{16}, {'A'}, {19}, {kRight, true}}, "Frame3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen << ", " << c.keys.size() << " keys");
        focus = MenuFocus{};
        Screen& screen = ScreenNamed(c.screen);
        EXPECT_TRUE(Keys(screen, c.keys).empty());
        EXPECT_EQ(FocusedName(screen), c.focused);
    }
}

TEST_F(MenuFocusTest, EnterSpaceAndEscapeClickWhatADialogsKeysPress) {
    struct Case {
        const char* screen;
        std::initializer_list<Key> keys;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"UnivTS", {{kEnter}}, {"Begin"}},
        {"UnivTS", {{kSpace}}, {"Begin"}},
        {"UnivTS", {{kEscape}}, {"Quit"}},
        {"UnivTS", {{kTab}, {kEnter}}, {"Quit"}},  // the focused button, not the default
        {"UnivTS", {{kTab}, {kSpace}}, {"Quit"}},
        {"Options", {{kEnter}}, {"OKBtn"}},
        {"Options", {{kEscape}}, {}},  // no cancel button: a game is started by Start alone
        {"Options", {{kTab}, {kSpace}}, {"Frame3"}},
        {"Options", {{kTab}, {kTab}, {kTab}, {kTab}, {kTab}, {kTab}, {kSpace}}, {"Check1"}},
        {"Options", {{kTab}, {kEnter}}, {"OKBtn"}},  // Enter on a check box: the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen << ", " << c.keys.size() << " keys");
        focus = MenuFocus{};
        Screen& screen = ScreenNamed(c.screen);
        std::vector<std::string> clicked;
        for (const Key& key : c.keys) {
            const int click = focus.Take(screen, *MenuCommandOfKey(key.code, key.shift));
            if (click >= 0) clicked.push_back(screen.at(click).Name);
        }
        EXPECT_EQ(clicked, c.clicked);
    }
}

// Space delivers a click, and the speed boxes' own click handlers keep at most one checked: a
// box ticked clears the others; the checked one ticked again leaves all five clear.
TEST_F(MenuFocusTest, SpaceOnASpeedBoxIsAClickWithItsAtMostOneRule) {
    OptionsScreen& o = game().Options();
    game().SetValue(o.DefSpeed(), 1);
    auto speeds = [&] {
        return std::vector<int>{o.Frame3().Value, o.Frame2().Value, o.DefSpeed().Value,
                                o.Slow3().Value, o.Slow2().Value};
    };
    EXPECT_EQ(Keys(o, {{kTab}, {kSpace}}), std::vector<std::string>{"Frame3"});
    EXPECT_EQ(speeds(), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(Keys(o, {{kTab}, {kTab}, {kTab}, {kSpace}}), std::vector<std::string>{"Slow3"});
    EXPECT_EQ(speeds(), (std::vector<int>{0, 0, 0, 1, 0}));
    Keys(o, {{kSpace}});
    EXPECT_EQ(speeds(), (std::vector<int>{0, 0, 0, 0, 0}));
    // A play option ticks alone.
    Keys(o, {{kTab}, {kTab}, {kSpace}, {kTab}, {kSpace}});
    EXPECT_EQ(o.Check1().Value, 1);
    EXPECT_EQ(o.Hyperspc().Value, 1);
    EXPECT_EQ(speeds(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(MenuFocusTest, TheFocusShowsOnceAKeyIsUsedUntilTheMouseOrTheScreenGoes) {
    OptionsScreen& o = game().Options();
    EXPECT_EQ(Shown(o), "");
    focus.Take(o, MenuCommand::Cancel);  // any command shows it, even one that presses nothing
    EXPECT_EQ(Shown(o), "OKBtn");
    Keys(o, {{kTab}, {kTab}});
    EXPECT_EQ(Shown(o), "Frame2");
    // The mouse pressed on a check box: the focus goes there, hidden.
    focus.PointerDown(o, o.ids().Check4);
    EXPECT_EQ(Shown(o), "");
    EXPECT_EQ(FocusedName(o), "Check4");
    Keys(o, {{kDown}});
    EXPECT_EQ(Shown(o), "Check5");
    // Pressed on no control: hidden, and the focus stays.
    focus.PointerDown(o, -1);
    EXPECT_EQ(Shown(o), "");
    EXPECT_EQ(FocusedName(o), "Check5");
    // The screen hidden and shown again starts afresh.
    Keys(o, {{kDown}});
    focus.Forget(o);
    EXPECT_EQ(Shown(o), "");
    EXPECT_EQ(FocusedName(o), "OKBtn");
}

// Through the program: Enter on the title shows the options screen, Escape there does nothing,
// and Escape on the title ends the program, without writing the settings.
TEST_F(MenuFocusTest, TheTitlesDefaultAndCancelButtonsDoWhatTheirClicksDo) {
    EXPECT_EQ(Keys(game().univTS, {{kEnter}}), std::vector<std::string>{"Begin"});
    EXPECT_FALSE(game().univTS.Loaded);
    EXPECT_TRUE(game().options.Visible);
    EXPECT_TRUE(Keys(game().options, {{kEscape}}).empty());
    EXPECT_TRUE(game().options.Visible);

    StartRun();
    focus = MenuFocus{};
    EXPECT_EQ(Keys(game().univTS, {{kEscape}}), std::vector<std::string>{"Quit"});
    EXPECT_TRUE(game().ended);
    EXPECT_FALSE(fs::exists(folder / "CFG.INI"));
}

// A screen without buttons or check boxes has no focus, and keys click nothing there.
TEST(MenuFocusBareTest, AScreenWithoutControlsHasNoFocus) {
    Screen screen;
    screen.Elements.push_back(MakeElement("Label", ElementKind::Label, 0, 0, 10, 10));
    Element hidden = MakeElement("Hidden", ElementKind::Button, 0, 0, 10, 10);
    hidden.Visible = false;
    hidden.Role = ButtonRole::Default;
    screen.Elements.push_back(hidden);
    MenuFocus focus;
    for (MenuCommand c : {MenuCommand::Next, MenuCommand::Previous, MenuCommand::Press,
                          MenuCommand::Accept, MenuCommand::Cancel})
        EXPECT_EQ(focus.Take(screen, c), -1);
    EXPECT_EQ(focus.Focused(screen), -1);
    EXPECT_FALSE(screen.at(1).Focused);
}

TEST(MenuCommandTest, HeldKeysRepeatMovesOnly) {
    EXPECT_TRUE(RepeatsWhenHeld(MenuCommand::Next));
    EXPECT_TRUE(RepeatsWhenHeld(MenuCommand::Previous));
    EXPECT_FALSE(RepeatsWhenHeld(MenuCommand::Press));
    EXPECT_FALSE(RepeatsWhenHeld(MenuCommand::Accept));
    EXPECT_FALSE(RepeatsWhenHeld(MenuCommand::Cancel));
}

}  // namespace
}  // namespace drownlight::testing
