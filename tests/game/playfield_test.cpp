// The play field as it is designed (every element's place, size, look and stacking) and its load
// sequence.
#include "game/playfield.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

namespace fs = std::filesystem;

// Builds the names that indexed elements carry, so Indexed("Aster1", 3) gives "Aster1(3)",
// matching the spelling the design uses for its mines, exploding mines and spread torpedoes.
std::string Indexed(const char* name, int i) {
    return std::string(name) + "(" + std::to_string(i) + ")";
}

// Looks an element up by name and records a failure tagged with that name if it is absent. It then
// returns one shared default-constructed Element, so the caller's later checks fail against
// default values instead of dereferencing null.
const Element& Named(const Screen& screen, const std::string& name) {
    const Element* e = screen.find(name);
    EXPECT_NE(e, nullptr) << name;
    static const Element none;
    return e ? *e : none;
}

// Pins the window's design size, backdrop and stopped timer, then the exact stacking of every
// element from the topmost down.
TEST(PlayFieldDesignTest, TheWindowAndItsStackingFromTheTopDown) {
    Screen pf;
    PlayFieldDesign(pf);
    EXPECT_EQ(pf.Name, "PlayFld");
    EXPECT_EQ(pf.ClientWidth, 7470);
    EXPECT_EQ(pf.ClientHeight, 5640);
    EXPECT_EQ(pf.Picture, pictures::OpenWater);
    EXPECT_EQ(pf.BackColor, (Color{0, 0, 0}));
    EXPECT_EQ(pf.TimerInterval, 0);

    // From the topmost element down to the sub, which lies beneath everything.
    std::vector<std::string> topDown = {"PlayMode", "Label1", "EMissl(3)", "WeapLbl", "Label3"};
    // The thirteen exploding mines sit in one block, Aster2(12) highest and Aster2(0) lowest, so
    // the loop counts down to list them top first.
    for (int i = 12; i >= 0; --i) topDown.push_back(Indexed("Aster2", i));
    for (const char* name :
         {"PF4SB",       "PF3NB",      "PF2EB",    "PF1WB",      "YouWin",    "NextLbl",
          "ModNLbl",     "PauseTL",    "Gover",    "EMissl(2)",  "EMissl(1)", "Aster1(12)",
          "Aster1(11)",  "Aster1(10)", "ModusLbl", "ShieldsLbl", "LivesLbl",  "ZoneLbl",
          "TopScoreLbl", "ScoreLbl",   "LShields", "PShield",    "EMissl(0)", "TWatt"})
        topDown.push_back(name);
    // Only mines 0 to 9 lie this low; mines 10 to 12 were placed higher in the list among the
    // messages and labels.
    for (int i = 9; i >= 0; --i) topDown.push_back(Indexed("Aster1", i));
    for (const char* name : {"LZone", "LTerraWatts2", "LTerraWatts1", "LLives", "EShip",
                             "LTopScore", "LScore", "Ship"})
        topDown.push_back(name);

    // Reversing the design's list gives top-first order. Comparing whole vectors checks both the
    // order and that no element is missing or extra.
    std::vector<std::string> drawn;  // the design lists its elements back to front
    for (auto it = pf.Elements.rbegin(); it != pf.Elements.rend(); ++it) drawn.push_back(it->Name);
    EXPECT_EQ(drawn, topDown);
}

TEST(PlayFieldDesignTest, SpritesAndShapes) {
    Screen pf;
    PlayFieldDesign(pf);
    struct Sprite {
        std::string name;
        int left, top;
        bool visible;
        int picture;
    };
    // Every sprite is expected at 480 by 480. The table carries only what differs: place,
    // visibility and picture.
    std::vector<Sprite> sprites = {
        {"Ship", 3600, 2400, true, pictures::SubAtRest},
        {"EShip", 1800, 4920, true, pictures::Hunter},
        {"PF1WB", 3120, 2400, true, pictures::PlayerTorpedo},
        {"PF2EB", 4080, 2400, true, pictures::PlayerTorpedo},
        {"PF3NB", 3600, 1920, true, pictures::PlayerTorpedo},
        {"PF4SB", 3600, 2880, true, pictures::PlayerTorpedo},
    };
    // Both mine columns share their tops. Aster1 stands visible at Left 120, and its hidden
    // exploding twin Aster2 stands at Left 480.
    for (int i = 0; i <= 12; ++i) {
        // Top 3840 for mine 0, 240 less for each further one: 960 for mine 12.
        sprites.push_back({Indexed("Aster1", i), 120, 3840 - 240 * i, true, pictures::Mine});
        sprites.push_back(
            {Indexed("Aster2", i), 480, 3840 - 240 * i, false, pictures::ExplodingMine});
    }
    // The four hunter torpedoes stack 240 apart, from 4680 for EMissl(0) down to 5400 for
    // EMissl(3).
    const int spreadTops[] = {4680, 4920, 5160, 5400};
    for (int i = 0; i < 4; ++i)
        sprites.push_back(
            {Indexed("EMissl", i), 120, spreadTops[i], true, pictures::HunterTorpedo});

    // Each check streams the sprite's name, so a failure says which element differs. A missing
    // name fails once in Named and again on each field.
    for (const Sprite& want : sprites) {
        const Element& e = Named(pf, want.name);
        EXPECT_EQ(e.Kind, ElementKind::Sprite) << want.name;
        EXPECT_EQ(e.Left, want.left) << want.name;
        EXPECT_EQ(e.Top, want.top) << want.name;
        EXPECT_EQ(e.Width, 480) << want.name;
        EXPECT_EQ(e.Height, 480) << want.name;
        EXPECT_EQ(e.Visible, want.visible) << want.name;
        EXPECT_EQ(e.Picture, want.picture) << want.name;
    }

    // The shield is the only circle, 15 twips wider than a sprite's 480. Its colours and hatch are
    // checked one by one because no table covers shapes.
    const Element& shield = Named(pf, "PShield");
    EXPECT_EQ(shield.Kind, ElementKind::Shape);
    EXPECT_EQ(shield.Form, ShapeForm::Circle);
    EXPECT_EQ(shield.Left, 720);
    EXPECT_EQ(shield.Top, 4200);
    EXPECT_EQ(shield.Width, 495);
    EXPECT_EQ(shield.Height, 495);
    EXPECT_TRUE(shield.Visible);
    EXPECT_FALSE(shield.Filled);  // the hatch lies over a transparent background
    EXPECT_EQ(shield.BorderColor, (Color{128, 64, 0}));
    EXPECT_EQ(shield.BorderWidth, 4);
    EXPECT_EQ(shield.HatchPattern, Hatch::DiagonalCross);
    EXPECT_EQ(shield.HatchColor, (Color{192, 64, 0}));

    // The treasure is a filled rectangle, so unlike the shield both its fill colour and its hatch
    // count.
    const Element& treasure = Named(pf, "TWatt");
    EXPECT_EQ(treasure.Kind, ElementKind::Shape);
    EXPECT_EQ(treasure.Form, ShapeForm::Rectangle);
    EXPECT_EQ(treasure.Left, 240);
    EXPECT_EQ(treasure.Top, 4440);
    EXPECT_EQ(treasure.Width, 195);
    EXPECT_EQ(treasure.Height, 195);
    EXPECT_TRUE(treasure.Visible);
    EXPECT_TRUE(treasure.Filled);
    EXPECT_EQ(treasure.FillColor, (Color{0, 255, 0}));
    EXPECT_EQ(treasure.BorderColor, (Color{128, 255, 128}));
    EXPECT_EQ(treasure.BorderWidth, 2);
    EXPECT_EQ(treasure.HatchPattern, Hatch::DownwardDiagonal);
    EXPECT_EQ(treasure.HatchColor, (Color{0, 192, 0}));
}

TEST(PlayFieldDesignTest, TheHeadsUpLabelsAndMessages) {
    Screen pf;
    PlayFieldDesign(pf);
    struct Label {
        const char* name;
        const char* caption;
        int left, top, width, height;
        Color color;
        double points;
        bool bold, italic;
        Align align;
        bool visible, opaque, border;
        Color back;
    };
    // These are shared label colours. "none" fills the back colour of every label that is not
    // opaque, and that value is never compared.
    const Color caption{192, 192, 255}, value{224, 224, 224}, warm{255, 224, 192},
        green{128, 255, 128}, none{192, 192, 192};
    // Short aliases keep each table row to a few lines.
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    // The table holds all 22 labels, the count checked below, so together with that count it
    // describes every label in the design.
    const Label labels[] = {
        {"LScore", "Score 1-UP: ", 120, 0, 1335, 255, caption, 11.25, true, false, L, true, false,
         false, none},
        {"ScoreLbl", "0", 120, 240, 975, 255, value, 11.25, true, false, L, true, false, false,
         none},
        {"LTopScore", "Hi Score:", 1680, 0, 1095, 255, caption, 11.25, true, false, L, true, false,
         false, none},
        {"TopScoreLbl", "0", 1680, 240, 855, 255, value, 11.25, true, false, L, true, false, false,
         none},
        {"LZone", "Level", 3120, 0, 615, 255, caption, 11.25, true, false, L, true, false, false,
         none},
        {"ZoneLbl", "0", 3120, 240, 495, 255, value, 11.25, true, false, L, true, false, false,
         none},
        {"LLives", "Lives:", 4200, 0, 615, 255, warm, 11.25, true, false, L, true, false, false,
         none},
        {"LivesLbl", "0", 4200, 240, 495, 255, green, 11.25, true, false, L, true, false, false,
         none},
        {"LShields", "Shields", 5280, 0, 1095, 255, warm, 11.25, true, false, L, true, false, false,
         none},
        {"ShieldsLbl", "0", 5280, 240, 495, 255, green, 11.25, true, false, L, true, false, false,
         none},
        {"Label3", "Battery:", 6480, 0, 975, 255, warm, 11.25, true, false, L, true, false, false,
         none},
        {"WeapLbl", "0", 6480, 240, 495, 255, green, 11.25, true, false, L, true, false, false,
         none},
        {"PauseTL",
         "P A U S E D",
         6240,
         600,
         1335,
         255,
         {128, 255, 255},
         9.75,
         true,
         true,
         C,
         false,
         false,
         false,
         none},
        {"LTerraWatts1",
         "Treasures Collected:",
         600,
         5380,
         1935,
         225,
         {255, 128, 255},
         11.25,
         false,
         false,
         R,
         true,
         false,
         false,
         none},
        {"ModusLbl",
         "0",
         2640,
         5325,
         375,
         255,
         {192, 255, 255},
         14.25,
         true,
         false,
         C,
         true,
         false,
         false,
         none},
        {"LTerraWatts2",
         "Out Of:",
         3120,
         5380,
         855,
         255,
         {255, 192, 255},
         11.25,
         false,
         false,
         R,
         true,
         false,
         false,
         none},
        {"ModNLbl",
         "0",
         4080,
         5325,
         375,
         255,
         {255, 255, 128},
         14.25,
         true,
         false,
         C,
         true,
         false,
         false,
         none},
        {"Label1",
         "Needed",
         4560,
         5380,
         855,
         255,
         {255, 192, 255},
         11.25,
         false,
         false,
         L,
         true,
         false,
         false,
         none},
        {"PlayMode",
         "Mode",
         5640,
         5385,
         1455,
         255,
         {0, 255, 255},
         9.75,
         false,
         true,
         C,
         true,
         false,
         false,
         none},
        // The messages: opaque, hidden and narrow at design, all at Top 2280.
        {"Gover",
         "GAME  OVER",
         600,
         2280,
         375,
         750,
         {255, 0, 0},
         27.75,
         true,
         true,
         C,
         false,
         true,
         false,
         {0, 0, 192}},
        {"NextLbl",
         "All Treasures Collected!",
         1000,
         2280,
         375,
         735,
         {0, 0, 0},
         27.75,
         true,
         false,
         C,
         false,
         true,
         true,
         {128, 255, 128}},
        {"YouWin",
         "Mission Complete!",
         1560,
         2280,
         255,
         735,
         {192, 0, 192},
         26.25,
         true,
         false,
         C,
         false,
         true,
         true,
         {255, 255, 128}},
    };
    // A bool adds 0 or 1, so this counts the labels. It catches a label added to the design but
    // absent from the table.
    int count = 0;
    for (const Element& e : pf.Elements) count += e.Kind == ElementKind::Label;
    EXPECT_EQ(count, 22);
    for (const Label& want : labels) {
        const Element& e = Named(pf, want.name);
        EXPECT_EQ(e.Kind, ElementKind::Label) << want.name;
        EXPECT_EQ(e.Caption, want.caption) << want.name;
        EXPECT_EQ(e.Left, want.left) << want.name;
        EXPECT_EQ(e.Top, want.top) << want.name;
        EXPECT_EQ(e.Width, want.width) << want.name;
        EXPECT_EQ(e.Height, want.height) << want.name;
        EXPECT_EQ(e.ForeColor, want.color) << want.name;
        // Every label is expected to use the serif face and never an underline, so neither is a
        // table column.
        EXPECT_EQ(e.TextFont.face, FontFace::Serif) << want.name;  // Times New Roman
        EXPECT_DOUBLE_EQ(e.TextFont.points, want.points) << want.name;
        EXPECT_EQ(e.TextFont.bold, want.bold) << want.name;
        EXPECT_EQ(e.TextFont.italic, want.italic) << want.name;
        EXPECT_FALSE(e.TextFont.underline) << want.name;
        EXPECT_EQ(e.Alignment, want.align) << want.name;
        EXPECT_EQ(e.Visible, want.visible) << want.name;
        EXPECT_EQ(e.Opaque, want.opaque) << want.name;
        EXPECT_EQ(e.Border, want.border) << want.name;
        // The back colour is compared only for opaque labels, because a transparent label never
        // shows its own.
        if (want.opaque) {
            EXPECT_EQ(e.BackColor, want.back) << want.name;
        }
    }
}

// The load, in a folder of its own so that the settings file is the test's.
class PlayFieldLoadTest : public GameTest {
  protected:
    // The working folder is captured when the fixture is built, before SetUp moves it, so TearDown
    // can return there.
    fs::path home = fs::current_path();
    // The process id in the folder's name keeps test processes that run at the same time from
    // sharing a settings file.
    fs::path folder =
        fs::temp_directory_path() / ("drownlight-playfield-" + std::to_string(::getpid()));

    // Clearing first removes anything left by an earlier run under the same id. Changing into the
    // folder makes the load's relative CFG.INI path resolve here.
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
    }
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(folder);
    }

    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the next load reads it.
    void WriteSettings(const char* text) { std::ofstream(folder / "CFG.INI") << text; }

    // A play field loaded afresh, as the title screen's load does after a game.
    PlayField& Reload() {
        // Unloading first forces PlayFld() to build the form and run its whole load sequence again
        // rather than hand back the open one.
        game.Unload(game.playFld);
        return game.PlayFld();
    }
};

// Puts a mid-game state in place, then checks which values one fresh load resets and which it
// leaves alone.
TEST_F(PlayFieldLoadTest, ANewLoadStartsLevelOneAndLeavesTheRunsValues) {
    PlayField& first = game.PlayFld();
    // A game that has run a while.
    s.GameOver = True;
    s.Lives = 7;
    s.Accel = 1;
    s.Score = 1234;
    s.TopScore = 2000;
    s.PauseToggle = 1;
    s.SpreadPattern = 1;
    s.SubSpeed = 77;
    s.Level = 6;
    s.TreasuresGot = 3;
    first.PauseTL().Visible = true;
    first.Gover().Visible = true;

    // The treasure's two draws come first, then two for each mine.
    platform.QueueDraw(0.5);
    platform.QueueDraw(0.25);
    for (int i = 0; i <= 12; ++i) {
        platform.QueueDraw(i / 13.0);
        platform.QueueDraw(1 - (i + 1) / 13.0);
    }
    platform.joystickPresent = true;
    platform.joystick.x = 40;
    platform.joystick.y = -7;
    // -1 is a value the load would never set, so the checks below prove the load made the call.
    platform.keyRepeatDelay = -1;
    platform.keyRepeatInterval = -1;
    // The first form is unloaded here, so only pf is used from now on.
    PlayField& pf = Reload();

    // Step 1: the play field's own key repeat, shortest delay and fastest rate.
    EXPECT_EQ(platform.keyRepeatDelay, 250);
    EXPECT_EQ(platform.keyRepeatInterval, 33);
    // Step 4: every message hidden.
    for (Element* message : {&pf.Gover(), &pf.PauseTL(), &pf.NextLbl(), &pf.YouWin()})
        EXPECT_FALSE(message->Visible) << message->Name;
    // Steps 5, 6 and 9.
    EXPECT_EQ(s.Score, 0);
    EXPECT_EQ(pf.ScoreLbl().Caption, "0");
    EXPECT_EQ(s.TopScore, 2000);
    EXPECT_EQ(pf.TopScoreLbl().Caption, "2000");
    EXPECT_EQ(s.Level, 1);
    EXPECT_EQ(pf.ZoneLbl().Caption, "1");
    EXPECT_EQ(s.TreasuresGot, 0);
    EXPECT_EQ(pf.ModusLbl().Caption, "0");
    // Step 7: no settings file, so the normal speed.
    EXPECT_EQ(s.PShValMax, 60);
    EXPECT_EQ(s.Mult, 1);
    EXPECT_EQ(s.TDel, 39);
    // Step 10: level 1 set up, the treasure and the mines scattered in the order of their draws.
    EXPECT_EQ(pf.TWatt().Left, 1051);  // floor(0.5 x 2100 + 1)
    EXPECT_EQ(pf.TWatt().Top, 301);    // floor(0.25 x 1200 + 1)
    for (int i = 0; i <= 12; ++i) {
        // The cast truncates, which equals floor here because every product is non-negative.
        EXPECT_EQ(pf.Aster1(i).Left, static_cast<int>(i / 13.0 * 2100 + 1)) << i;
        EXPECT_EQ(pf.Aster1(i).Top, static_cast<int>((1 - (i + 1) / 13.0) * 1200 + 1)) << i;
    }
    EXPECT_EQ(s.Shields, 4);
    EXPECT_EQ(s.Weapons, 99);
    EXPECT_EQ(pf.ModNLbl().Caption, "4");
    EXPECT_EQ(pf.Picture, pictures::Wreck);
    // Both indexes stand one past their last element: 13 mines numbered 0 to 12, and 4 torpedoes
    // numbered 0 to 3.
    EXPECT_EQ(s.MineIdx, 13);
    EXPECT_EQ(s.SpreadIdx, 4);
    // Step 11: the stick's position now is its rest position.
    EXPECT_EQ(game.joystick.JoyCenterX, 40);
    EXPECT_EQ(game.joystick.JoyCenterY, -7);

    // Not touched by the load: the timer stays stopped, and the run's values carry over.
    EXPECT_EQ(pf.TimerInterval, 0);
    EXPECT_EQ(s.GameOver, True);
    EXPECT_EQ(s.Lives, 7);
    EXPECT_EQ(pf.LivesLbl().Caption, "0");  // the options screen's Start fills it in
    EXPECT_EQ(s.Accel, 1);
    EXPECT_EQ(s.PauseToggle, 1);
    EXPECT_EQ(s.SpreadPattern, 1);
    EXPECT_EQ(s.SubSpeed, 77);
}

TEST_F(PlayFieldLoadTest, PlacementAndTheTwoReadingsOfCheckFive) {
    // Centred across a 1920 x 1080 desktop, 250 twips above the middle.
    const double centredLeft = (1920 * 15 - 7470) / 2.0;
    const double centredTop = (1080 * 15 - 5640) / 2.0 - 250;

    PlayField& pf = game.PlayFld();
    EXPECT_DOUBLE_EQ(pf.Left, centredLeft);
    EXPECT_DOUBLE_EQ(pf.Top, centredTop);

    // Checked in memory but not in the file: the first reading puts it at the top, and the
    // second, of the file's setting, does not move it back.
    game.Options().Check5().Value = 1;
    Reload();
    EXPECT_EQ(game.Options().Check5().Value, 0);
    EXPECT_DOUBLE_EQ(game.playFld.Left, centredLeft);
    EXPECT_DOUBLE_EQ(game.playFld.Top, 0);

    // Checked in the file only: the second reading puts it at the top.
    WriteSettings("1\n0\n0\n0\n0\n1\n");
    game.Options().Check5().Value = 0;
    Reload();
    EXPECT_EQ(game.Options().Check5().Value, 1);
    EXPECT_DOUBLE_EQ(game.playFld.Left, centredLeft);
    EXPECT_DOUBLE_EQ(game.playFld.Top, 0);

    // Neither: centred again.
    WriteSettings("1\n0\n0\n0\n0\n0\n");
    game.Options().Check5().Value = 0;
    Reload();
    EXPECT_DOUBLE_EQ(game.playFld.Top, centredTop);
}

}  // namespace
}  // namespace drownlight::testing
