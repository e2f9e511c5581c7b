/*
 * Checks the title screen: its designed elements, and what happens when the program starts, when
 * it returns to the title, and when it ends. TitleDesign fills a Screen whose element list runs
 * from back to front. The fixture's Program, platform probe and click helpers drive the run
 * through start-up, Begin, Start and EndGame. The tests check the order of the message and the
 * tune, where the windows go for a given desktop size and stored Check5 setting, the reread of
 * CFG.INI on each return to the title, and that Quit or a close request unloads everything without
 * saving.
 */
#include "screens/title.hpp"

#include "tests/screens/fixture.hpp"

namespace drownlight::testing {
namespace {

// The same warning text as the settings tests, compared exactly.
const std::string kMessage = "Cannot Find Or Access CFG.INI... Using 'Normal Default' settings.";
// Speed 1 with Check5 set, the option that puts the screens at the top of the desktop.
const std::string kTopFile = " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n";

TEST(TitleDesignTest, EveryElementInItsStackingOrderWithTheButtonsOnTop) {
    Screen s;
    TitleDesign(s);
    EXPECT_EQ(s.Name, "UnivTS");
    EXPECT_EQ(s.ClientWidth, 6015);
    EXPECT_EQ(s.ClientHeight, 6420);
    EXPECT_EQ(s.Picture, pictures::Sponges);
    EXPECT_EQ(s.BackColor, (Color{64, 0, 0}));

    // Back to front.
    const std::vector<std::string> order = {
        "Image6",    "TitscBk",    "Image1",    "Label1(0)", "Image2",    "Label1(1)",
        "Image3(0)", "Image4",     "Label1(2)", "Image5",    "TWatt",     "Label1(3)",
        "Label1(4)", "Label1(5)",  "Label1(6)", "Image3(1)", "Label1(7)", "Label1(8)",
        "Label1(9)", "Label1(10)", "Begin",     "Quit"};
    std::vector<std::string> names;
    // Elements is in drawing order, so the last entries, Begin and Quit, are on top.
    for (const Element& e : s.Elements) names.push_back(e.Name);
    EXPECT_EQ(names, order);

    // Position, size, picture and caption of each element other than those compared by field
    // afterwards.
    struct Case {
        const char* name;
        ElementKind kind;
        int left, top, width, height, picture;
        const char* caption;
    } cases[] = {
        {"Quit", ElementKind::Button, 5520, 4200, 375, 255, 0, "x"},
        {"Begin", ElementKind::Button, 2223, 4257, 1815, 358, 0, ">>  Start  <<"},
        {"Label1(9)", ElementKind::Label, 2325, 4672, 1575, 255, 0, "INSERT COIN"},
        {"Label1(8)", ElementKind::Label, 5520, 4440, 375, 255, 0, "Exit"},
        {"Label1(7)", ElementKind::Label, 2329, 4653, 1575, 255, 0, "INSERT COIN"},
        {"Image3(1)", ElementKind::Sprite, 1920, 5520, 480, 480, pictures::HunterTorpedo, ""},
        {"Label1(6)", ElementKind::Label, 1440, 5280, 735, 255, 0, "Avoid"},
        {"Label1(5)", ElementKind::Label, 4920, 5280, 735, 255, 0, "Collect"},
        {"Label1(4)", ElementKind::Label, 3120, 5280, 1575, 255, 0, "Shoot Or Avoid"},
        {"Label1(3)", ElementKind::Label, 4800, 4983, 1095, 255, 0, "Treasure"},
        {"TWatt", ElementKind::Shape, 5250, 5760, 195, 195, 0, ""},
        {"Image5", ElementKind::Sprite, 3600, 5640, 480, 480, pictures::Mine, ""},
        {"Label1(2)", ElementKind::Label, 3480, 4983, 735, 255, 0, "Mine"},
        {"Image4", ElementKind::Sprite, 360, 5880, 480, 480, pictures::PlayerTorpedo, ""},
        {"Image3(0)", ElementKind::Sprite, 2160, 5280, 480, 480, pictures::HunterTorpedo, ""},
        {"Label1(1)", ElementKind::Label, 1320, 4983, 1575, 255, 0, "Enemy Hunter"},
        {"Image2", ElementKind::Sprite, 2160, 5880, 480, 480, pictures::Hunter, ""},
        {"Label1(0)", ElementKind::Label, 0, 4983, 1215, 255, 0, "Your Sub"},
        {"Image1", ElementKind::Sprite, 360, 5400, 480, 480, pictures::SubAtRest, ""},
        {"TitscBk", ElementKind::Picture, 0, 0, 6015, 4200, pictures::TitleArt, ""},
        {"Image6", ElementKind::Picture, 0, 4915, 7500, 5625, pictures::Wreck, ""},
    };
    for (const Case& c : cases) {
        const Element* e = s.find(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->Kind, c.kind) << c.name;
        EXPECT_EQ(e->Left, c.left) << c.name;
        EXPECT_EQ(e->Top, c.top) << c.name;
        EXPECT_EQ(e->Width, c.width) << c.name;
        EXPECT_EQ(e->Height, c.height) << c.name;
        EXPECT_EQ(e->Picture, c.picture) << c.name;
        EXPECT_EQ(e->Caption, c.caption) << c.name;
        EXPECT_TRUE(e->Visible) << c.name;
    }
    EXPECT_TRUE(s.find("TitscBk")->Stretch);
    // The title art reaches the right edge: no seam of the background beside it.
    EXPECT_EQ(s.find("TitscBk")->Left + s.find("TitscBk")->Width, s.ClientWidth);
    EXPECT_FALSE(s.find("Image6")->Stretch);
    EXPECT_TRUE(s.find("Begin")->PointerOver);
    EXPECT_EQ(s.find("Begin")->Click, &Begin_Click);
    EXPECT_EQ(s.find("Quit")->Click, &Quit_Click);
    // The red "INSERT COIN" lies over its pink edge; the underlined caption is "Your Sub".
    EXPECT_EQ(s.find("Label1(9)")->ForeColor, (Color{255, 0, 0}));
    EXPECT_EQ(s.find("Label1(7)")->ForeColor, (Color{255, 192, 255}));
    EXPECT_TRUE(s.find("Label1(0)")->TextFont.underline);
    const Element& treasure = *s.find("TWatt");
    EXPECT_EQ(treasure.FillColor, (Color{0, 255, 0}));
    EXPECT_EQ(treasure.HatchPattern, Hatch::DownwardDiagonal);
    EXPECT_EQ(treasure.BorderWidth, 2);
}

class TitleTest : public ScreensTest {};

TEST_F(TitleTest, ProgramStartLoadsEverythingHiddenAndShowsTheTitleCentred) {
    // The order of what the player meets: the message, then the tune.
    std::vector<std::string> events;
    // A probe that records message boxes and note sounds into one log, so their relative order can
    // be checked. log points at events, which lives in the test body.
    struct Recorder : ProbePlatform {
        std::vector<std::string>* log;
        void MessageBox(const std::string& title, const std::string& text) override {
            log->push_back(title + ": " + text);
        }
        void NoteSound(int number, int mode) override {
            log->push_back("sound " + std::to_string(number) + " " + std::to_string(mode));
        }
    };
    // The old program is destroyed before the platform it was built on is replaced; a new one is
    // then built on the recorder.
    program.reset();
    auto recorder = std::make_unique<Recorder>();
    recorder->log = &events;
    platform = std::move(recorder);
    program = std::make_unique<Program>(*platform);
    program->Start();

    // The message box carries the title "Drownlight"; the tune is sound 21 in mode 1.
    EXPECT_EQ(events, (std::vector<std::string>{"Drownlight: " + kMessage, "sound 21 1"}));
    EXPECT_EQ(s().GameOver, True);
    EXPECT_TRUE(game().univTS.Loaded);
    EXPECT_TRUE(game().univTS.Visible);
    EXPECT_TRUE(game().playFld.Loaded);
    EXPECT_FALSE(game().playFld.Visible);
    EXPECT_EQ(game().playFld.TimerInterval, 0);
    EXPECT_TRUE(game().options.Loaded);
    EXPECT_FALSE(game().options.Visible);
    EXPECT_EQ(Boxes(), "10000 00000");
    // 1920 x 1080 pixels at 15 twips: centred, 250 twips above the middle.
    EXPECT_DOUBLE_EQ(game().univTS.Left, 11392.5);
    EXPECT_DOUBLE_EQ(game().univTS.Top, 4640);
    EXPECT_DOUBLE_EQ(game().playFld.Left, 10665);
    EXPECT_DOUBLE_EQ(game().playFld.Top, 5030);
}

// Each case starts a new run with the given desktop and file, then checks the title and play field
// after Start and the options screen after Begin.
TEST_F(TitleTest, PlacementByDesktopAndStoredSetting) {
    struct Case {
        const char* name;
        bool atTop;
        int desktopWidth, desktopHeight;
        double titleLeft, titleTop, optionsLeft, optionsTop, fieldLeft, fieldTop;
    } cases[] = {
        {"centred", false, 1920, 1080, 11392.5, 4640, 10702.5, 4602.5, 10665, 5030},
        {"at the top", true, 1920, 1080, 11392.5, 0, 10702.5, 0, 10665, 0},
        // A desktop smaller than the windows places them partly off it.
        {"small desktop", false, 320, 240, -607.5, -1660, -1297.5, -1697.5, -1335, -1270},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove(folder / "CFG.INI", ec);
        if (c.atTop) WriteSettingsFile(kTopFile);
        // The file is written before NewRun, and the desktop size is set before Start, so the
        // first placement already uses both.
        NewRun();
        platform->desktopWidthPixels = c.desktopWidth;
        platform->desktopHeightPixels = c.desktopHeight;
        program->Start();
        EXPECT_DOUBLE_EQ(game().univTS.Left, c.titleLeft) << c.name;
        EXPECT_DOUBLE_EQ(game().univTS.Top, c.titleTop) << c.name;
        EXPECT_DOUBLE_EQ(game().playFld.Left, c.fieldLeft) << c.name;
        EXPECT_DOUBLE_EQ(game().playFld.Top, c.fieldTop) << c.name;
        ClickBegin();
        // Begin unloads the title screen and shows the options screen.
        EXPECT_FALSE(game().univTS.Loaded) << c.name;
        EXPECT_TRUE(game().options.Visible) << c.name;
        EXPECT_DOUBLE_EQ(game().options.Left, c.optionsLeft) << c.name;
        EXPECT_DOUBLE_EQ(game().options.Top, c.optionsTop) << c.name;
    }
}

// Setting Check5 moves nothing right away. The title, the field and the options screen are only
// placed at the top on their next placement.
TEST_F(TitleTest, Check5MovesTheScreensFromTheNextPlacementOn) {
    program->Start();
    ClickBegin();
    Click(game().options, "Check5");
    ClickStart();
    // This game's play field was placed when it loaded.
    EXPECT_DOUBLE_EQ(game().playFld.Top, 5030);
    EXPECT_EQ(SettingsFile(), " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n");

    EndGame(false);
    EXPECT_TRUE(game().univTS.Visible);
    EXPECT_DOUBLE_EQ(game().univTS.Top, 0);
    EXPECT_DOUBLE_EQ(game().univTS.Left, 11392.5);
    EXPECT_DOUBLE_EQ(game().playFld.Top, 0);
    EXPECT_DOUBLE_EQ(game().playFld.Left, 10665);
    ClickBegin();
    EXPECT_DOUBLE_EQ(game().options.Top, 0);
}

// On each return to the title the file is read again, the screens are placed again and tune 21
// plays. The first return reads speed 5 silently. The second reads "garbage", falls back to the
// defaults and shows the message once.
TEST_F(TitleTest, EveryReturnToTheTitleReadsAgainPlacesAgainAndPlaysTheTune) {
    program->Start();
    StartGame();  // writes the file: no message from here on
    platform->sounds.clear();
    platform->messages.clear();
    // lost is passed to EndGame, first as a lost game, then as a game not lost.
    for (bool lost : {true, false}) {
        // Another program changed the file meanwhile: the title screen's load reads it again.
        WriteSettingsFile(lost ? " 5 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n" : "garbage");
        EndGame(lost);
        EXPECT_FALSE(game().playFld.Visible);
        EXPECT_TRUE(game().playFld.Loaded);
        EXPECT_EQ(s().GameOver, True);
        EXPECT_EQ(game().playFld.TimerInterval, 0);
        EXPECT_TRUE(game().univTS.Visible);
        ASSERT_FALSE(platform->sounds.empty());
        EXPECT_EQ(platform->sounds.back(), (std::pair<int, int>{21, 1}));
        EXPECT_EQ(Boxes(), lost ? "00010 00000" : "10000 00000");
        EXPECT_EQ(platform->messages.size(), lost ? 0u : 1u);
        // Cleared so that the message count of the next pass starts from zero.
        platform->messages.clear();
        StartGame();
    }
}

// Quit unloads all three screens, stops the program's timer and writes no CFG.INI.
TEST_F(TitleTest, ExitEndsTheProgramWithoutWritingTheSettings) {
    program->Start();
    Click(game().univTS, "Quit");
    EXPECT_TRUE(program->Finished());
    EXPECT_FALSE(game().univTS.Loaded);
    EXPECT_FALSE(game().options.Loaded);
    EXPECT_FALSE(game().playFld.Loaded);
    EXPECT_EQ(program->TimerInterval(), 0);
    EXPECT_FALSE(fs::exists(folder / "CFG.INI"));
}

TEST_F(TitleTest, ClosingAWindowEndsTheProgramAsExitDoes) {
    struct Case {
        const char* name;
        // How far the run goes before the close request: title only, then Begin, then Start.
        int screensBefore;  // 0 title, 1 options, 2 a game running
    } cases[] = {{"title", 0}, {"options", 1}, {"game", 2}};
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove(folder / "CFG.INI", ec);
        StartRun();
        if (c.screensBefore >= 1) ClickBegin();
        if (c.screensBefore >= 2) ClickStart();
        // Removed after the screens are set up, so a file can only appear if closing wrote one.
        fs::remove(folder / "CFG.INI", ec);
        platform->CloseRequest();
        EXPECT_TRUE(program->Finished()) << c.name;
        EXPECT_FALSE(game().univTS.Loaded || game().options.Loaded || game().playFld.Loaded)
            << c.name;
        EXPECT_FALSE(fs::exists(folder / "CFG.INI")) << c.name;
        // Nothing runs after the end, and nothing comes back.
        program->Tick();
        platform->Key(27);
        program->Start();
        EXPECT_FALSE(game().univTS.Loaded || game().options.Loaded || game().playFld.Loaded)
            << c.name;
    }
}

// atPump is called while Start pumps the platform during its alert sequence. A close asked there
// must not end the program until Start has finished.
TEST_F(TitleTest, CloseAskedDuringTheAlertSequenceWaitsForStartToFinish) {
    program->Start();
    ClickBegin();
    bool asked = false;
    platform->atPump = [&] {
        // Only the first pump asks to close, so the request is made exactly once.
        if (asked) return;
        asked = true;
        platform->CloseRequest();
        // Start is still running and its screens are all there.
        EXPECT_FALSE(program->Finished());
        EXPECT_TRUE(game().options.Loaded);
    };
    ClickStart();
    EXPECT_TRUE(asked);
    // Once Start has returned, the deferred close has run and every screen is unloaded.
    EXPECT_TRUE(program->Finished());
    EXPECT_FALSE(game().univTS.Loaded || game().options.Loaded || game().playFld.Loaded);
}

}  // namespace
}  // namespace drownlight::testing
