/*
 * Checks the runner's one-line JSON dump and its Print command. The tests cover which sections and
 * keys appear and in what order, their types before and after the screens load, how values are
 * narrowed and rounded, how strings are escaped and bytes that are not UTF-8 replaced, and how the
 * recorded sound, message and pointer lists are bounded and cleared. kStateNames comes from the
 * same field list State is built from, so the order checks follow that list. DumpJson checks that
 * each dump is a single line and parses it; the tests then walk the parsed Json by key or index.
 */
#include <string>
#include <vector>

#include "game/state.hpp"
#include "tests/sim/json.hpp"
#include "tests/sim/sim_fixture.hpp"

namespace drownlight::testing {
namespace {

using Keys = std::vector<std::string>;

// The state record's fields, from its list (every field of State is on it; the scenario suite's
// dumps hold their order).
#define DROWNLIGHT_STATE_NAME(name) #name,
// Each field name in the list expands to its string literal followed by a comma, which gives an
// initializer list in the list's order.
const Keys kStateNames = {DROWNLIGHT_STATE_FIELDS(DROWNLIGHT_STATE_NAME)};
#undef DROWNLIGHT_STATE_NAME

// The play field's labels in the order its dump section lists them, after the sprites; the load
// test checks this order.
const Keys kLabelNames = {"LScore",       "ScoreLbl", "LTopScore", "TopScoreLbl",  "LZone",
                          "ZoneLbl",      "LLives",   "LivesLbl",  "LShields",     "ShieldsLbl",
                          "Label3",       "WeapLbl",  "PauseTL",   "LTerraWatts1", "ModusLbl",
                          "LTerraWatts2", "ModNLbl",  "Label1",    "PlayMode",     "Gover",
                          "NextLbl",      "YouWin"};

class DumpTest : public SimTest {
  protected:
    // Dump also empties the recorded lists, as the dump-clears test shows, so two calls in a row
    // can return different lists.
    Json DumpJson() {
        const std::string line = run->Dump();
        EXPECT_EQ(line.find('\n'), std::string::npos) << "a dump is one line";
        return ParseJson(line);
    }
};

// Checks a screen's keys in their order and their types. Loaded is asserted to be a boolean before
// its value is read.
void ExpectScreen(const Json& s, bool loaded) {
    EXPECT_EQ(s.Keys(), (Keys{"Loaded", "Visible", "Left", "Top", "Width", "Height"}));
    ASSERT_TRUE(s["Loaded"].IsBool());
    EXPECT_EQ(s["Loaded"].boolean, loaded);
    EXPECT_TRUE(s["Visible"].IsBool());
    for (const char* k : {"Left", "Top", "Width", "Height"}) EXPECT_TRUE(s[k].IsInteger()) << k;
}

TEST_F(DumpTest, BeforeAnythingLoadsEverySectionIsThereWithScreensEmpty) {
    const Json d = DumpJson();
    EXPECT_EQ(d.Keys(), (Keys{"Clock", "Screens", "State", "Timer1", "PlayFld", "Options",
                              "Joystick", "Sounds", "Messages", "Pointer"}));
    // The virtual clock starts at 0.
    EXPECT_EQ(d["Clock"].integer, 0);
    EXPECT_EQ(d["Screens"].Keys(), (Keys{"UnivTS", "Options", "PlayFld"}));
    for (const char* screen : {"UnivTS", "Options", "PlayFld"}) {
        const Json& s = d["Screens"][screen];
        ExpectScreen(s, false);
        // No window: no place, no size.
        for (const char* k : {"Left", "Top", "Width", "Height"}) EXPECT_EQ(s[k].integer, 0);
    }
    EXPECT_EQ(d["State"].Keys(), kStateNames);
    for (const auto& [name, value] : d["State"].members) {
        EXPECT_TRUE(value.IsInteger()) << name;
        EXPECT_EQ(value.integer, 0) << name;
    }
    EXPECT_EQ(d["Timer1"].Keys(), Keys{"Interval"});
    EXPECT_EQ(d["Timer1"]["Interval"].integer, 0);
    // A screen that has not loaded has a null section rather than an empty object.
    EXPECT_TRUE(d["PlayFld"].IsNull());
    EXPECT_TRUE(d["Options"].IsNull());
    EXPECT_EQ(d["Joystick"].Keys(),
              (Keys{"JoyId", "JoyX", "JoyY", "JoyCenterX", "JoyCenterY", "JoyButton"}));
    // JoyButton always holds 16 booleans, even before any joystick is given.
    ASSERT_EQ(d["Joystick"]["JoyButton"].items.size(), 16u);
    for (const Json& b : d["Joystick"]["JoyButton"].items) EXPECT_TRUE(b.IsBool());
    for (const char* list : {"Sounds", "Messages", "Pointer"}) {
        EXPECT_EQ(d[list].type, Json::Type::Array);
        EXPECT_TRUE(d[list].items.empty());
    }
    // Dumping loads nothing.
    EXPECT_FALSE(run->game.playFld.Loaded);
    EXPECT_FALSE(run->game.options.Loaded);
    EXPECT_FALSE(run->game.univTS.Loaded);
}

TEST_F(DumpTest, LoadedScreensListEveryElementInItsForm) {
    // Start loads all three screens, as the checks below show, but only the title screen is
    // checked to be visible.
    run->Start();
    const Json d = DumpJson();
    ExpectScreen(d["Screens"]["UnivTS"], true);
    ExpectScreen(d["Screens"]["PlayFld"], true);
    ExpectScreen(d["Screens"]["Options"], true);
    EXPECT_TRUE(d["Screens"]["UnivTS"]["Visible"].boolean);
    // The play field's size in twips, 7470 by 5640, is what the rounding test uses to center it on
    // the desktop.
    EXPECT_EQ(d["Screens"]["PlayFld"]["Width"].integer, 7470);
    EXPECT_EQ(d["Screens"]["PlayFld"]["Height"].integer, 5640);
    // The title screen's load sets GameOver: flags are numbers, -1 for true.
    EXPECT_EQ(d["State"]["GameOver"].integer, -1);

    const Json& pf = d["PlayFld"];
    Keys want = {"Picture", "Ship",   "EShip",  "PF1WB",  "PF2EB",   "PF3NB",
                 "PF4SB",   "Aster1", "Aster2", "EMissl", "PShield", "TWatt"};
    // The labels follow the sprites in the expected key order.
    want.insert(want.end(), kLabelNames.begin(), kLabelNames.end());
    EXPECT_EQ(pf.Keys(), want);
    EXPECT_TRUE(pf["Picture"].IsInteger());

    const Keys sprite = {"Left", "Top", "Visible", "Picture"};
    // Each sprite, whether on its own or in an array, has these four keys in this order.
    auto expectSprite = [&](const Json& s) {
        EXPECT_EQ(s.Keys(), sprite);
        EXPECT_TRUE(s["Left"].IsInteger());
        EXPECT_TRUE(s["Top"].IsInteger());
        EXPECT_TRUE(s["Visible"].IsBool());
        EXPECT_TRUE(s["Picture"].IsInteger());
    };
    for (const char* name : {"Ship", "EShip", "PF1WB", "PF2EB", "PF3NB", "PF4SB"})
        expectSprite(pf[name]);
    const std::pair<const char*, std::size_t> arrays[] = {
        {"Aster1", 13}, {"Aster2", 13}, {"EMissl", 4}};
    for (const auto& [name, size] : arrays) {
        ASSERT_EQ(pf[name].items.size(), size) << name;
        for (const Json& s : pf[name].items) expectSprite(s);
    }
    // PShield and TWatt have no Picture key, unlike the other sprites.
    for (const char* name : {"PShield", "TWatt"}) {
        EXPECT_EQ(pf[name].Keys(), (Keys{"Left", "Top", "Visible"}));
        EXPECT_TRUE(pf[name]["Visible"].IsBool());
    }
    for (const std::string& name : kLabelNames) {
        const Json& l = pf[name];
        EXPECT_EQ(l.Keys(), (Keys{"Caption", "Visible", "Left", "Width"})) << name;
        EXPECT_EQ(l["Caption"].type, Json::Type::String) << name;
        EXPECT_TRUE(l["Visible"].IsBool()) << name;
        EXPECT_TRUE(l["Left"].IsInteger()) << name;
        EXPECT_TRUE(l["Width"].IsInteger()) << name;
    }
    // This caption was set by the play field's load and not by the test.
    EXPECT_EQ(pf["LScore"]["Caption"].text, "Score 1-UP: ");

    const Json& o = d["Options"];
    EXPECT_EQ(o.Keys(), (Keys{"DefSpeed", "Frame2", "Frame3", "Slow2", "Slow3", "Check1",
                              "Hyperspc", "Check3", "Check4", "Check5", "GReady"}));
    // Every options member except GReady is a plain integer; GReady is an object with Visible and
    // Width.
    for (const auto& [name, value] : o.members)
        if (name != "GReady") {
            EXPECT_TRUE(value.IsInteger()) << name;
        }
    EXPECT_EQ(o["GReady"].Keys(), (Keys{"Visible", "Width"}));
    EXPECT_TRUE(o["GReady"]["Visible"].IsBool());
}

// Set pictures show only for some elements: Ship, EShip and the play field itself report the value
// given, while PF1WB and Aster1(0) read 0 even though they were set.
TEST_F(DumpTest, PicturesOnlyTheGameSeesAreReported) {
    run->Set("Ship.Picture", 4);
    run->Set("EShip.Picture", 100);
    run->Set("PF1WB.Picture", 103);
    run->Set("Aster1(0).Picture", 101);
    run->Set("PlayFld.Picture", 13);
    const Json pf = DumpJson()["PlayFld"];
    EXPECT_EQ(pf["Ship"]["Picture"].integer, 4);
    EXPECT_EQ(pf["EShip"]["Picture"].integer, 100);
    EXPECT_EQ(pf["PF1WB"]["Picture"].integer, 0);
    EXPECT_EQ(pf["Aster1"][0]["Picture"].integer, 0);
    EXPECT_EQ(pf["Picture"].integer, 13);
    // Print agrees with the dump on the same pictures.
    EXPECT_EQ(run->Print({"PF1WB.Picture", "Ship.Picture", "PlayFld.Picture"}),
              R"j({"PF1WB.Picture": 0, "Ship.Picture": 4, "PlayFld.Picture": 13})j");
}

TEST_F(DumpTest, StateNamesEachReachTheirOwnVariable) {
    // Distinct values through every name, read back through the dump: two names sharing a
    // variable, or a name on the wrong one, shows.
    for (std::size_t i = 0; i < kStateNames.size(); ++i)
        run->Set(kStateNames[i], static_cast<long long>(i) + 100);
    // Each name got 100 plus its position in the list, so a value that comes back wrong points to
    // a name on the wrong variable.
    const Json state = DumpJson()["State"];
    for (std::size_t i = 0; i < kStateNames.size(); ++i)
        EXPECT_EQ(state[kStateNames[i]].integer, static_cast<long long>(i) + 100) << kStateNames[i];
    // PShValMax is first in the list, so it holds 100; Score is at index 23 and holds 123;
    // HunterBrake is at index 34 and holds 134.
    EXPECT_EQ(run->game.state.PShValMax, 100);
    EXPECT_EQ(run->game.state.HunterBrake, 134);
    EXPECT_EQ(run->game.state.Score, 123);
}

// Some variables keep only the low 16 bits, read as a signed number. For Heading, 70000 - 65536 =
// 4464 and -32769 + 65536 = 32767; for TDel, 65535 becomes -1. Score, Lives, MineDX, Level and
// JoyCenterX keep their values as given.
TEST_F(DumpTest, SixteenBitVariablesKeepTheirLowSixteenBits) {
    struct Case {
        const char* name;
        long long value, stored;
    } cases[] = {
        {"Heading", 70000, 4464},
        {"Heading", -32769, 32767},
        {"TDel", 65535, -1},
        {"GameOver", -1, -1},
        {"ShieldUp", 1, 1},
        {"Score", 70000, 70000},
        {"Lives", -5, -5},
        {"MineDX", 100000, 100000},
        {"Level", 2147483647, 2147483647},
        {"JoyCenterX", -40000, -40000},
    };
    for (const Case& c : cases) {
        run->Set(c.name, c.value);
        EXPECT_EQ(run->Print({c.name}),
                  "{\"" + std::string(c.name) + "\": " + std::to_string(c.stored) + "}")
            << c.name << " " << c.value;
    }
}

TEST_F(DumpTest, DumpClearsWhatHappenedAndPrintDoesNot) {
    // Records two sounds, a message and a pointer position on the platform, without going through
    // the game.
    run->platform.NoteSound(16, 1);
    run->platform.NoteSound(18, 7);
    run->platform.MessageBox("Drownlight", "first");
    run->platform.NotePointer(7800, 5200);
    const std::string lists = R"j({"Sounds": [[16, 1], [18, 7]], "Messages": ["first"], )j"
                              R"j("Pointer": [[7800, 5200]]})j";
    // Printing twice gives the same lists, so Print leaves them in place.
    EXPECT_EQ(run->Print({"Sounds", "Messages", "Pointer"}), lists);
    EXPECT_EQ(run->Print({"Sounds", "Messages", "Pointer"}), lists);
    Json d = DumpJson();
    ASSERT_EQ(d["Sounds"].items.size(), 2u);
    EXPECT_EQ(d["Sounds"][1][0].integer, 18);
    EXPECT_EQ(d["Sounds"][1][1].integer, 7);
    EXPECT_EQ(d["Messages"][0].text, "first");
    EXPECT_EQ(d["Pointer"][0][1].integer, 5200);
    // The second dump comes after the first one cleared the lists.
    d = DumpJson();
    EXPECT_TRUE(d["Sounds"].items.empty());
    EXPECT_TRUE(d["Messages"].items.empty());
    EXPECT_TRUE(d["Pointer"].items.empty());
    EXPECT_EQ(run->Print({"Sounds", "Messages", "Pointer"}),
              R"j({"Sounds": [], "Messages": [], "Pointer": []})j");
}

TEST_F(DumpTest, StringsAreEscaped) {
    run->Set("ScoreLbl.Caption", std::string("say \"hi\" \\ now\t\x01"));
    run->platform.MessageBox("Drownlight", "two\nlines\r");
    EXPECT_EQ(
        run->Print({"ScoreLbl.Caption", "Messages"}),
        R"j({"ScoreLbl.Caption": "say \"hi\" \\ now\t\u0001", "Messages": ["two\nlines\r"]})j");
    const Json d = DumpJson();
    EXPECT_EQ(d["PlayFld"]["ScoreLbl"]["Caption"].text, "say \"hi\" \\ now\t\x01");
    EXPECT_EQ(d["Messages"][0].text, "two\nlines\r");
}

// Text that is not UTF-8 (a caption set to arbitrary bytes) still makes a JSON line: each broken
// sequence becomes one U+FFFD, whole characters stay as they are.
TEST_F(DumpTest, BytesThatAreNotUtf8AreReplacedSoEveryLineIsJson) {
    const std::string r = "\xef\xbf\xbd";  // U+FFFD as the reader gives it back
    struct Case {
        const char* name;
        std::string caption, printed, read;
    } cases[] = {
        {"two bytes that start nothing", "a\xff\xfe", "a\\ufffd\\ufffd", "a" + r + r},
        {"whole characters of 2, 3 and 4 bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x90\x9f",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x90\x9f", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x90\x9f"},
        {"a character cut short at the end", "x\xe2\x82", "x\\ufffd", "x" + r},
        {"a character cut short by another", "\xe2\x82\xc3\xa9", "\\ufffd\xc3\xa9", r + "\xc3\xa9"},
        {"an overlong slash", "\xc0\xaf", "\\ufffd\\ufffd", r + r},
        {"a surrogate", "\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd", r + r + r},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd", r + r + r + r},
        {"a stray continuation byte", "\x80!", "\\ufffd!", r + "!"},
    };
    for (const Case& c : cases) {
        // A cut-short but well-begun sequence becomes one U+FFFD, while each byte that cannot
        // start or continue a valid sequence gets its own. That is why the overlong slash gives
        // two, the surrogate three and the code past U+10FFFF four.
        run->Set("LScore.Caption", c.caption);
        EXPECT_EQ(run->Print({"LScore.Caption"}), "{\"LScore.Caption\": \"" + c.printed + "\"}")
            << c.name;
        EXPECT_EQ(ParseJson(run->Print({"LScore.Caption"}))["LScore.Caption"].text, c.read)
            << c.name;
        EXPECT_EQ(DumpJson()["PlayFld"]["LScore"]["Caption"].text, c.read) << c.name;
    }
    // A message box's text goes the same way.
    run->platform.MessageBox("Drownlight", "\xff");
    EXPECT_EQ(run->Print({"Messages"}), R"j({"Messages": ["\ufffd"]})j");
}

// Each recorded list keeps its first entries up to a bound between two dumps, so a long run
// takes bounded memory; how many were left out shows under its own key, in a dump only when
// some were.
TEST_F(DumpTest, RecordedListsAreBoundedAndTellHowMuchWasLeftOut) {
    // The loops overrun the bound by 3 sounds, 3 pointer positions and 1 message, which are the
    // counts expected as dropped.
    const std::size_t limit = HeadlessPlatform::kRecordLimit;
    for (std::size_t i = 0; i < limit + 3; ++i) {
        // Sound ids cycle through 16 to 21, so the last kept entry can be told from the ones
        // dropped after it.
        run->platform.NoteSound(16 + static_cast<int>(i % 6), 1);
        run->platform.NotePointer(static_cast<int>(i), 0);
    }
    for (std::size_t i = 0; i < limit + 1; ++i) run->platform.MessageBox("Drownlight", "m");
    // Print reports the dropped counts under their own names, and doing so does not clear them.
    EXPECT_EQ(run->Print({"SoundsDropped", "MessagesDropped", "PointerDropped"}),
              R"j({"SoundsDropped": 3, "MessagesDropped": 1, "PointerDropped": 3})j");
    Json d = DumpJson();
    // Each Dropped key comes right after its own list, and it appears only because some entries
    // were dropped.
    EXPECT_EQ(d.Keys(), (Keys{"Clock", "Screens", "State", "Timer1", "PlayFld", "Options",
                              "Joystick", "Sounds", "SoundsDropped", "Messages", "MessagesDropped",
                              "Pointer", "PointerDropped"}));
    ASSERT_EQ(d["Sounds"].items.size(), limit);
    EXPECT_EQ(d["Sounds"][limit - 1][0].integer, 16 + static_cast<long long>((limit - 1) % 6));
    EXPECT_EQ(d["Pointer"][limit - 1][0].integer, static_cast<long long>(limit - 1));
    EXPECT_EQ(d["Messages"].items.size(), limit);
    EXPECT_EQ(d["SoundsDropped"].integer, 3);
    EXPECT_EQ(d["MessagesDropped"].integer, 1);
    EXPECT_EQ(d["PointerDropped"].integer, 3);

    // The dump starts every list and count afresh.
    run->platform.NoteSound(17, 0);
    d = DumpJson();
    EXPECT_EQ(d.Keys(), (Keys{"Clock", "Screens", "State", "Timer1", "PlayFld", "Options",
                              "Joystick", "Sounds", "Messages", "Pointer"}));
    ASSERT_EQ(d["Sounds"].items.size(), 1u);
    // Print still gives the counts, now 0, even though the dump leaves them out.
    EXPECT_EQ(run->Print({"SoundsDropped", "MessagesDropped", "PointerDropped"}),
              R"j({"SoundsDropped": 0, "MessagesDropped": 0, "PointerDropped": 0})j");
}

TEST_F(DumpTest, PrintOfAnUnloadedScreenIsNullAndLoadsNothing) {
    // Elements on unloaded screens print null; the screens' Loaded and Visible flags print false,
    // and UnivTS.Left and the timer interval print 0. None of these reads loads a screen.
    EXPECT_EQ(run->Print({"Ship.Left", "Aster1(3).Top", "Check3.Value", "Begin.Caption",
                          "PlayFld.Picture", "PlayFld.Loaded", "Options.Visible", "UnivTS.Left",
                          "Timer1.Interval"}),
              R"j({"Ship.Left": null, "Aster1(3).Top": null, "Check3.Value": null, )j"
              R"j("Begin.Caption": null, "PlayFld.Picture": null, "PlayFld.Loaded": false, )j"
              R"j("Options.Visible": false, "UnivTS.Left": 0, "Timer1.Interval": 0})j");
    EXPECT_FALSE(run->game.playFld.Loaded);
    EXPECT_FALSE(run->game.options.Loaded);
    EXPECT_FALSE(run->game.univTS.Loaded);
}

TEST_F(DumpTest, PrintKeysItemsAsWrittenInTheirOrder) {
    run->Set("Ship.Left", 1000);  // loads the play field, whose load sets Level to 1
    run->Set("Level", 3);
    run->Set("Aster1(12).Top", -365);
    run->Set("TWatt.Visible", -1);
    run->Set("JoyButton(3)", 1);
    run->Set("JoyX", 77);
    // The wait moves the clock to 5, which Print shows under Clock.
    run->Execute("wait 5");
    // Keys come out in the order asked, and a name asked twice is printed twice. A
    // screen-qualified name gives the same value as the bare one, and nonzero flags print true.
    EXPECT_EQ(run->Print({"Level", "Clock", "Level", "Ship.Left", "PlayFld.Ship.Left",
                          "Aster1(12).Top", "TWatt.Visible", "JoyX", "JoyButton(3)"}),
              R"j({"Level": 3, "Clock": 5, "Level": 3, "Ship.Left": 1000, )j"
              R"j("PlayFld.Ship.Left": 1000, "Aster1(12).Top": -365, "TWatt.Visible": true, )j"
              R"j("JoyX": 77, "JoyButton(3)": true})j");
    // Without an index, the whole 16-button array prints, with only button 3 true.
    EXPECT_EQ(run->Print({"JoyButton"}),
              R"j({"JoyButton": [false, false, false, true, false, false, false, false, )j"
              R"j(false, false, false, false, false, false, false, false]})j");
}

// A name two screens share is the play field's when bare; the screen's name picks the other.
TEST_F(DumpTest, AScreenNameChoosesBetweenElementsOfTheSameName) {
    run->Start();
    // Bare Label3 gives the play field's caption; the screen prefix picks the options screen's one
    // instead.
    EXPECT_EQ(run->Print({"Options.Label3.Caption", "PlayFld.Label3.Caption", "Label3.Caption"}),
              R"j({"Options.Label3.Caption": "Armor Shields", "PlayFld.Label3.Caption": )j"
              R"j("Battery:", "Label3.Caption": "Battery:"})j");
    // The bare indexed name reads a different caption from the title screen's Label1(0), so the
    // prefix is needed to reach that one.
    EXPECT_EQ(run->Print({"UnivTS.Label1(0).Caption", "Label1(0).Caption"}),
              R"j({"UnivTS.Label1(0).Caption": "Your Sub", "Label1(0).Caption": )j"
              R"j("Options And Tweaks"})j");
    // The options screen's Label1 is an array, so naming it without an index fails.
    EXPECT_THROW(run->Print({"Options.Label1.Caption"}), ScenarioError)
        << "the options screen's Label1 is an array";
}

TEST_F(DumpTest, ScreenPlacesAreRoundedToWholeTwips) {
    // 1921 x 1081 pixels: the play field's Left is (28815 - 7470) / 2 = 10672.5 and its Top
    // (16215 - 5640) / 2 - 250 = 5037.5; halves go away from zero.
    run->Desktop(1921, 1081);
    run->Set("Ship.Left", 3600);
    // The screen keeps the half twip, and rounding happens only when Print or the dump writes the
    // value out.
    EXPECT_DOUBLE_EQ(run->game.playFld.Left, 10672.5);
    EXPECT_EQ(run->Print({"PlayFld.Left", "PlayFld.Top", "PlayFld.Loaded", "PlayFld.Visible"}),
              R"j({"PlayFld.Left": 10673, "PlayFld.Top": 5038, "PlayFld.Loaded": true, )j"
              R"j("PlayFld.Visible": false})j");
    const Json s = DumpJson()["Screens"]["PlayFld"];
    EXPECT_EQ(s["Left"].integer, 10673);
    EXPECT_EQ(s["Top"].integer, 5038);
}

}  // namespace
}  // namespace drownlight::testing
