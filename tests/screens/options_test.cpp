#include "screens/options.hpp"

#include "assets/resources.hpp"
#include "platform/sound_length.hpp"
#include "tests/screens/fixture.hpp"

namespace drownlight::testing {
namespace {

TEST(OptionsDesignTest, EveryElementOfTheScreenWithCheckBoxesClearAndTheAlertHidden) {
    Screen s;
    OptionsDesign(s);
    EXPECT_EQ(s.Name, "Options");
    EXPECT_EQ(s.ClientWidth, 7395);
    EXPECT_EQ(s.ClientHeight, 6495);
    EXPECT_EQ(s.Picture, pictures::Seabed);
    EXPECT_EQ(s.BackColor, (Color{0, 0, 0}));

    struct Case {
        const char* name;
        ElementKind kind;
        int left, top, width, height;  // for lines: the two ends
        const char* caption;
    } cases[] = {
        {"Label7(0)", ElementKind::Label, 2160, 15, 3240, 255, "Keyboard Controls"},
        {"Label11(1)", ElementKind::Label, 2360, 300, 2895, 255,
         "Joystick Use Strongly Recommended"},
        {"Label3", ElementKind::Label, 450, 360, 1575, 255, "Armor Shields"},
        {"Line1", ElementKind::Line, 600, 600, 735, 825, ""},
        {"Shape7", ElementKind::Shape, 600, 840, 375, 255, ""},
        {"Label1(1)", ElementKind::Label, 1040, 860, 615, 255, "SHIFT"},
        {"Label2(1)", ElementKind::Label, 1800, 720, 1455, 255, "Fire Torpedos"},
        {"Line2", ElementKind::Line, 2280, 960, 2160, 1200, ""},
        {"Shape5", ElementKind::Shape, 1680, 1200, 975, 255, ""},
        {"Label1(2)", ElementKind::Label, 640, 1220, 975, 255, "SPACEBAR"},
        {"Label11(2)", ElementKind::Label, 3720, 600, 975, 255, "Move Sub"},
        {"Line6", ElementKind::Line, 3720, 840, 3480, 1200, ""},
        {"Shape4", ElementKind::Shape, 3240, 960, 255, 255, ""},
        {"Shape1", ElementKind::Shape, 3000, 1200, 255, 255, ""},
        {"Shape2", ElementKind::Shape, 3240, 1200, 255, 255, ""},
        {"Shape3", ElementKind::Shape, 3480, 1200, 255, 255, ""},
        {"Label1(3)", ElementKind::Label, 3720, 1200, 1215, 255, "ARROW KEYS"},
        {"Shape6", ElementKind::Shape, 5280, 720, 255, 255, ""},
        {"Line4", ElementKind::Line, 5400, 960, 5400, 1405, ""},
        {"Label1(4)", ElementKind::Label, 5110, 1440, 615, 255, "PAUSE"},
        {"Line5(0)", ElementKind::Line, 800, 1800, 7440, 1800, ""},
        {"Label10(1)", ElementKind::Label, 720, 1920, 6375, 735,
         "The Enemy Hunter and his torpedo spread cannot be destroyed! You must evade! Collect "
         "treasures as they appear. Conserve your sub's battery power!"},
        {"Line5(1)", ElementKind::Line, -120, 2760, 7440, 2760, ""},
        {"Image1(0)", ElementKind::Sprite, 6480, 840, 480, 480, ""},
        {"Image3(0)", ElementKind::Sprite, 6480, 360, 480, 480, ""},
        {"Image3(1)", ElementKind::Sprite, 6480, 1320, 480, 480, ""},
        {"Image3(2)", ElementKind::Sprite, 6480, -120, 480, 480, ""},
        {"Image3(3)", ElementKind::Sprite, 6000, 120, 480, 480, ""},
        {"Image1(1)", ElementKind::Sprite, 120, 2250, 480, 480, ""},
        {"Image1(2)", ElementKind::Sprite, 135, 1800, 480, 480, ""},
        {"Image1(3)", ElementKind::Sprite, 25, 1200, 480, 480, ""},
        {"Image1(4)", ElementKind::Sprite, -100, 360, 480, 480, ""},
        {"Label1(0)", ElementKind::Label, 2280, 2900, 3000, 255, "Options And Tweaks"},
        {"Label2(0)", ElementKind::Label, 600, 3240, 6135, 495,
         "You can tweak overall game speed if desired. Normal 'Default' settings should perform "
         "well on most platforms. "},
        {"Label4(0)", ElementKind::Label, 345, 3840, 2895, 255, "If Game Play Seems TOO SLOW..."},
        {"Label12(0)", ElementKind::Label, 3480, 3840, 615, 255, "Normal"},
        {"Label4(1)", ElementKind::Label, 4560, 3840, 2775, 255, "If Game Play Seems TOO FAST..."},
        {"Frame3", ElementKind::CheckBox, 360, 4200, 495, 195, "x3"},
        {"Label8", ElementKind::Label, 960, 4200, 2295, 255, "INCREASE game speed MAX"},
        {"Frame2", ElementKind::CheckBox, 360, 4440, 495, 195, "x2"},
        {"Label10(0)", ElementKind::Label, 960, 4440, 1695, 255, "INCREASE game speed"},
        {"DefSpeed", ElementKind::CheckBox, 3480, 4175, 495, 195, "x0"},
        {"Label12(1)", ElementKind::Label, 3360, 4440, 855, 255, "DEFAULT"},
        {"Slow3", ElementKind::CheckBox, 4680, 4200, 495, 195, "x3"},
        {"Label9", ElementKind::Label, 5280, 4200, 2055, 255, "REDUCE game speed MAX"},
        {"Slow2", ElementKind::CheckBox, 4680, 4440, 495, 195, "x2"},
        {"Label11(0)", ElementKind::Label, 5280, 4440, 1575, 255, "REDUCE game speed"},
        {"Line5(2)", ElementKind::Line, 560, 4800, 6880, 4800, ""},
        {"OKBtn", ElementKind::Button, 240, 5100, 1575, 375, ">> Start <<"},
        {"GReady", ElementKind::Label, 240, 5640, 2355, 555, "ALERT!"},
        {"Label12(3)", ElementKind::Label, 2400, 5040, 495, 255, "Game"},
        {"Label12(4)", ElementKind::Label, 2280, 5280, 615, 255, "Options"},
        {"Check1", ElementKind::CheckBox, 2880, 4970, 4335, 255,
         "Extended Life and Battery Levels  (CHEAT Mode)"},
        {"Hyperspc", ElementKind::CheckBox, 2880, 5210, 4335, 255,
         "'Transport' Countermeasure  (Replaces Shields)"},
        {"Check3", ElementKind::CheckBox, 2880, 5460, 4335, 255,
         "When Firing Torpedos, Stop Your Sub's Coasting"},
        {"Check4", ElementKind::CheckBox, 2880, 5700, 4335, 255,
         "Extend 'Coasting' Duration Of Your Sub"},
        {"Check5", ElementKind::CheckBox, 2880, 5980, 4335, 255,
         "Disable Vertical Centering  (Game Restart Required)"},
        {"Label12(2)", ElementKind::Label, 3140, 6240, 2775, 255,
         "Use Only For Low Video Resolutions..."},
    };
    EXPECT_EQ(s.Elements.size(), std::size(cases));
    for (const Case& c : cases) {
        const Element* e = s.find(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->Kind, c.kind) << c.name;
        EXPECT_EQ(e->Left, c.left) << c.name;
        EXPECT_EQ(e->Top, c.top) << c.name;
        if (c.kind == ElementKind::Line) {
            EXPECT_EQ(e->X2, c.width) << c.name;
            EXPECT_EQ(e->Y2, c.height) << c.name;
        } else {
            EXPECT_EQ(e->Width, c.width) << c.name;
            EXPECT_EQ(e->Height, c.height) << c.name;
        }
        EXPECT_EQ(e->Caption, c.caption) << c.name;
        EXPECT_EQ(e->Value, 0) << c.name;
        if (c.kind == ElementKind::Shape) {
            EXPECT_EQ(e->Form, ShapeForm::RoundedRectangle) << c.name;
            EXPECT_EQ(e->BorderColor, (Color{64, 64, 64})) << c.name;
        }
        EXPECT_EQ(e->Visible, std::string(c.name) != "GReady") << c.name;
    }
    // Only the speed boxes and Start have handlers of their own.
    const std::pair<const char*, ClickHandler> handlers[] = {
        {"DefSpeed", DefSpeed_Click}, {"Frame2", Frame2_Click}, {"Frame3", Frame3_Click},
        {"Slow2", Slow2_Click},       {"Slow3", Slow3_Click},   {"OKBtn", OKBtn_Click},
    };
    int withHandler = 0;
    for (const Element& e : s.Elements) withHandler += e.Click != nullptr;
    EXPECT_EQ(withHandler, 6);
    for (const auto& [name, handler] : handlers) EXPECT_EQ(s.find(name)->Click, handler) << name;

    // The decorations: the same pieces as on the title screen.
    const std::pair<const char*, int> pieces[] = {
        {"Image1(0)", pictures::SubAtRest},     {"Image3(0)", pictures::PlayerTorpedo},
        {"Image3(1)", pictures::PlayerTorpedo}, {"Image3(2)", pictures::Mine},
        {"Image3(3)", pictures::Mine},          {"Image1(1)", pictures::Hunter},
        {"Image1(2)", pictures::HunterTorpedo}, {"Image1(3)", pictures::HunterTorpedo},
        {"Image1(4)", pictures::HunterTorpedo},
    };
    for (const auto& [name, picture] : pieces) EXPECT_EQ(s.find(name)->Picture, picture) << name;

    const Element& alert = *s.find("GReady");
    EXPECT_TRUE(alert.Opaque && alert.Border);
    EXPECT_EQ(alert.ForeColor, (Color{128, 0, 0}));
    EXPECT_EQ(alert.BackColor, (Color{255, 0, 0}));
    EXPECT_EQ(s.find("Line5(2)")->Style, LineStyle::Dotted);
    EXPECT_EQ(s.find("Line5(1)")->BorderWidth, 3);
    EXPECT_TRUE(s.find("Label10(1)")->WordWrap);
    EXPECT_EQ(s.find("Shape6")->FillColor, (Color{192, 192, 192}));
    EXPECT_EQ(s.find("Shape7")->FillColor, (Color{224, 224, 224}));
}

class OptionsTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        program->Start();
        ClickBegin();
    }
};

TEST_F(OptionsTest, AtMostOneSpeedBoxIsCheckedAndACheckedOneClearsWhenClicked) {
    const char* speeds[] = {"DefSpeed", "Frame2", "Frame3", "Slow2", "Slow3"};
    OptionsScreen& o = game().options;
    for (const char* speed : speeds) {
        // Check every box behind the handlers' backs, then click one.
        for (const char* other : speeds) o.find(other)->Value = 1;
        o.find(speed)->Value = 0;
        Click(o, speed);
        for (const char* other : speeds)
            EXPECT_EQ(o.find(other)->Value, other == speed ? 1 : 0) << speed << " " << other;
        Click(o, speed);
        for (const char* other : speeds) EXPECT_EQ(o.find(other)->Value, 0) << speed << other;
    }
    // Code setting a value raises the same handler.
    game().SetValue(o.Slow2(), 1);
    game().SetValue(o.Frame3(), 1);
    EXPECT_EQ(Boxes(), "00100 00000");
    FalseEm(game());
    EXPECT_EQ(Boxes(), "00000 00000");
    // The play options are independent.
    for (const char* option : {"Check1", "Hyperspc", "Check3", "Check4", "Check5"})
        Click(o, option);
    EXPECT_EQ(Boxes(), "00000 11111");
}

TEST_F(OptionsTest, StartGivesThePlayFieldItsLivesBatteryLabelsAndCoasting) {
    struct Case {
        bool cheat, transport, coasting;
        int lives, weapons;
        const char* mode;
        const char* shields;
        int accel;
    } cases[] = {
        {false, false, false, 5, 99, "ARCADE Mode", "Shields", 2},
        {true, false, false, 10, 200, "CHEAT Mode", "Shields", 2},
        {false, true, false, 5, 99, "ARCADE Mode", "Transport", 2},
        {false, false, true, 5, 99, "ARCADE Mode", "Shields", 1},
        {true, true, true, 10, 200, "CHEAT Mode", "Transport", 1},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove(folder / "CFG.INI", ec);
        StartRun();
        ClickBegin();
        if (c.cheat) Click(game().options, "Check1");
        if (c.transport) Click(game().options, "Hyperspc");
        if (c.coasting) Click(game().options, "Check4");
        platform->pointer.clear();
        ClickStart();
        PlayField& pf = game().playFld;
        EXPECT_EQ(s().Lives, c.lives);
        EXPECT_EQ(s().Weapons, c.weapons);
        EXPECT_EQ(s().Accel, c.accel);
        EXPECT_EQ(pf.LivesLbl().Caption, std::to_string(c.lives));
        EXPECT_EQ(pf.WeapLbl().Caption, std::to_string(c.weapons));
        EXPECT_EQ(pf.PlayMode().Caption, c.mode);
        EXPECT_EQ(pf.LShields().Caption, c.shields);
        EXPECT_EQ(s().GameOver, False);
        EXPECT_EQ(pf.TimerInterval, 39);
        EXPECT_TRUE(pf.Visible);
        EXPECT_TRUE(game().options.Loaded);
        EXPECT_FALSE(game().options.Visible);
        EXPECT_EQ(platform->pointer, (std::vector<std::pair<int, int>>{{7800, 5200}}));
    }
}

TEST_F(OptionsTest, AlertSequenceGrowsSoundsThreeTimesShrinksAndNoTickRuns) {
    struct AtPump {
        std::int64_t clock;
        bool visible;
        int width, interval;
    };
    std::vector<AtPump> pumps;
    platform->atPump = [&] {
        if (!game().optionsStartRunning) return;
        pumps.push_back({platform->clock, game().options.GReady().Visible,
                         game().options.GReady().Width, game().playFld.TimerInterval});
    };
    platform->sounds.clear();
    const std::int64_t began = platform->clock;
    ClickStart();

    EXPECT_EQ(platform->sounds, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}, {1, 0}}));
    // Before and after each sound, and once more inside each play; the bar is full and the timer
    // is stopped at every one of them.
    ASSERT_EQ(pumps.size(), 9u);
    for (const AtPump& p : pumps) {
        EXPECT_TRUE(p.visible);
        EXPECT_EQ(p.width, 2350);
        EXPECT_EQ(p.interval, 0);
    }
    // Three growing steps of 45 ms, three sounds each followed by 65 ms, three shrinking steps:
    // every wait ends at the first reading past its length.
    const std::int64_t sound = SoundLengthMs(SoundResource(1));
    EXPECT_EQ(pumps.front().clock - began, 3 * 46);
    EXPECT_EQ(platform->clock - began, 6 * 46 + 3 * 66 + 3 * sound);
    // The bar stays, 750 twips wide.
    EXPECT_TRUE(game().options.GReady().Visible);
    EXPECT_EQ(game().options.GReady().Width, 750);
    EXPECT_EQ(game().options.GReady().Left, 240);
}

// The bar's width at every wait of the sequence: three growing steps of 750 twips, full while it
// sounds, then three shrinking steps.
TEST_F(OptionsTest, AlertBarWidthAtEveryStepOfItsGrowthAndShrinking) {
    std::vector<int> widths;
    platform->atSleep = [&] {
        if (!game().optionsStartRunning) return;
        const int width = game().options.GReady().Width;
        if (widths.empty() || widths.back() != width) widths.push_back(width);
    };
    ClickStart();
    EXPECT_EQ(widths, (std::vector<int>{750, 1500, 2250, 2350, 2250, 1500, 750}));
}

TEST_F(OptionsTest, SecondPressOfStartDuringTheAlertIsIgnored) {
    int pressed = 0;
    platform->atPump = [&] {
        if (pressed++ < 3) ClickStart();
    };
    platform->sounds.clear();
    platform->pointer.clear();
    ClickStart();
    EXPECT_EQ(platform->sounds.size(), 3u);
    EXPECT_EQ(platform->pointer.size(), 1u);
    EXPECT_FALSE(game().optionsStartRunning);
    EXPECT_TRUE(game().playFld.Visible);
}

TEST_F(OptionsTest, BestScoreCarriesFromGameToGameWithinARunButNotAcrossRuns) {
    ClickStart();
    s().Score = 1230;  // the game scores, and the best score follows
    s().TopScore = 1230;
    EndGame(true);
    EXPECT_EQ(game().playFld.TopScoreLbl().Caption, "1230");
    EXPECT_EQ(game().playFld.ScoreLbl().Caption, "0");
    EXPECT_EQ(s().Score, 0);
    StartGame();
    EXPECT_EQ(game().playFld.TopScoreLbl().Caption, "1230");
    EXPECT_EQ(s().TopScore, 1230);

    StartRun();
    EXPECT_EQ(s().TopScore, 0);
    EXPECT_EQ(game().playFld.TopScoreLbl().Caption, "0");
}

TEST_F(OptionsTest, LostGameUnloadsTheOptionsScreenWonGameKeepsItWithTheAlertShowing) {
    Click(game().options, "Slow2");
    ClickStart();
    // Won: the same options screen comes back, its boxes read again, "ALERT!" still showing.
    EndGame(false);
    ASSERT_TRUE(game().options.Loaded);
    ClickBegin();
    EXPECT_TRUE(game().options.Visible);
    EXPECT_TRUE(game().options.GReady().Visible);
    EXPECT_EQ(game().options.GReady().Width, 750);
    EXPECT_EQ(Boxes(), "00010 00000");
    // The next Start runs the sequence from the same label.
    ClickStart();
    EXPECT_EQ(game().options.GReady().Width, 750);
    EXPECT_TRUE(game().playFld.Visible);

    // Lost (or Escape): the options screen comes back in its design state and reads the file.
    EndGame(true);
    ASSERT_TRUE(game().options.Loaded);
    EXPECT_FALSE(game().options.Visible);
    EXPECT_FALSE(game().options.GReady().Visible);
    EXPECT_EQ(game().options.GReady().Width, 2355);
    EXPECT_EQ(Boxes(), "00010 00000");
    EXPECT_DOUBLE_EQ(game().options.Top, 4602.5);
}

}  // namespace
}  // namespace drownlight::testing
