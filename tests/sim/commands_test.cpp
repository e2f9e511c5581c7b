/*
 * Drives the simulated game through the scenario runner's commands (set, print, execute lines,
 * click, start, desktop, joy, seed and rand, call and key) and checks what each does to the game,
 * the program and the headless platform. Each test starts from the SimTest fixture's fresh run.
 * Results are read back either straight from the game's fields or through Print, whose JSON text
 * is compared exactly.
 */
#include <string>

#include "tests/sim/sim_fixture.hpp"

namespace drownlight::testing {
namespace {

class CommandsTest : public SimTest {};

// Counts calls to CountClick across tests as a namespace global, so the check-box test sets it
// back to 0 before its steps run.
int checkBoxClicks = 0;
void CountClick(Game&) {
    ++checkBoxClicks;
}

TEST_F(CommandsTest, SettingAnElementLoadsItsScreenFirst) {
    Game& game = run->game;
    // Setting an element of an unloaded screen loads that screen but leaves it hidden, as the next
    // asserts show.
    run->Set("Aster1(4).Top", 800);
    ASSERT_TRUE(game.playFld.Loaded);
    EXPECT_FALSE(game.playFld.Visible);
    EXPECT_EQ(game.playFld.Aster1(4).Top, 800);

    struct Case {
        const char* name;
        long long value;
        // The JSON boolean Print should give: every nonzero value given here, whether -1 or 5,
        // reads as true.
        bool visible;
    } flags[] = {{"TWatt.Visible", -1, true},
                 {"TWatt.Visible", 0, false},
                 {"TWatt.Visible", 5, true},
                 {"Ship.Visible", 0, false}};
    for (const Case& c : flags) {
        run->Set(c.name, c.value);
        EXPECT_EQ(run->Print({c.name}),
                  "{\"" + std::string(c.name) + "\": " + (c.visible ? "true" : "false") + "}")
            << c.name << " " << c.value;
    }
    // The value is the rest of the line after the name, with leading blanks dropped: the inner
    // double space and the trailing blank stay in the caption.
    run->Execute("set ScoreLbl.Caption   two  words ");
    EXPECT_EQ(game.playFld.ScoreLbl().Caption, "two  words ");
    // Trailing blanks after a number are accepted, and the sign is kept.
    run->Execute("set Ship.Left -400   ");
    EXPECT_EQ(game.playFld.Ship().Left, -400);
    run->Set("EMissl(3).Width", 10);
    EXPECT_EQ(game.playFld.EMissl(3).Width, 10);
}

TEST_F(CommandsTest, TheTimerIntervalStartsAndStopsTheTimerOfTheLoadedPlayField) {
    // With the play field not loaded, the interval prints 0.
    EXPECT_EQ(run->Print({"Timer1.Interval"}), R"j({"Timer1.Interval": 0})j");
    run->Set("Timer1.Interval", 39);
    EXPECT_TRUE(run->game.playFld.Loaded);
    EXPECT_EQ(run->program.TimerInterval(), 39);
    EXPECT_EQ(run->Print({"Timer1.Interval"}), R"j({"Timer1.Interval": 39})j");
    run->Set("Timer1.Interval", 0);
    EXPECT_EQ(run->program.TimerInterval(), 0);
    // Unloading the play field stops its timer; it reads 0 while unloaded.
    run->Set("Timer1.Interval", 25);
    // Interval 25 was set just before, so reading 0 here shows the unload stopped the timer.
    run->game.Unload(run->game.playFld);
    EXPECT_EQ(run->Print({"Timer1.Interval"}), R"j({"Timer1.Interval": 0})j");
}

TEST_F(CommandsTest, CheckBoxesRaiseTheirHandlerOnAClickAlwaysAndOnASetOnlyWhenTheValueChanges) {
    Game& game = run->game;
    // Puts CountClick in place of Check4's own handler, so each time the handler runs the counter
    // goes up.
    game.Options().Check4().Click = &CountClick;
    checkBoxClicks = 0;
    struct Step {
        const char* line;
        int value, clicks;
    } steps[] = {
        {"set Check4.Value 1", 1, 1}, {"set Check4.Value 1", 1, 1},  // no change, no handler
        {"set Check4.Value 0", 0, 2}, {"click Check4", 1, 3},       {"click Check4", 0, 4},
        {"set Check4.Value 2", 2, 5}, {"click Check4", 0, 6},  // anything but 0 becomes 0
    };
    for (const Step& s : steps) {
        // A click is refused unless its screen is shown, so click steps show the options screen
        // first; set steps need no shown screen.
        if (std::string(s.line).starts_with("click")) game.Show(game.options);
        run->Execute(s.line);
        EXPECT_EQ(game.options.Check4().Value, s.value) << s.line;
        EXPECT_EQ(checkBoxClicks, s.clicks) << s.line;
    }
    EXPECT_EQ(run->Print({"Check4.Value"}), R"j({"Check4.Value": 0})j");
}

TEST_F(CommandsTest, AClickNeedsItsScreenShown) {
    // The title screen is not loaded yet, so clicking its Begin button fails.
    EXPECT_THROW(run->Click("Begin"), ScenarioError);
    EXPECT_FALSE(run->game.univTS.Loaded) << "a refused click loads nothing";
    run->Start();
    EXPECT_THROW(run->Click("DefSpeed"), ScenarioError);  // loaded, hidden
    run->game.Hide(run->game.univTS);
    EXPECT_THROW(run->Click("Quit"), ScenarioError);
    EXPECT_FALSE(run->program.Finished());
    run->game.Show(run->game.univTS);
    run->Click("Quit");
    EXPECT_TRUE(run->program.Finished());
}

TEST_F(CommandsTest, ASecondStartIsIgnored) {
    run->Start();
    ASSERT_TRUE(run->game.univTS.Visible);
    run->game.Hide(run->game.univTS);
    // The second Start does not show the title screen again.
    run->Start();
    EXPECT_FALSE(run->game.univTS.Visible);
}

TEST_F(CommandsTest, TheDesktopSizeCountsUntilStart) {
    run->Execute("desktop 1024 768");
    // Pixels become twips at 15 per pixel: 1024 gives 15360 and 768 gives 11520.
    EXPECT_EQ(run->platform.DesktopWidthTwips(), 1024 * 15);
    EXPECT_EQ(run->platform.DesktopHeightTwips(), 768 * 15);
    run->Start();
    // (15360 - 6015) / 2 = 4672.5 for the title screen.
    EXPECT_EQ(run->Print({"UnivTS.Left"}), R"j({"UnivTS.Left": 4673})j");
    // Once started, a new desktop size is refused and the old one stays.
    EXPECT_THROW(run->Execute("desktop 800 600"), ScenarioError);
    EXPECT_EQ(run->platform.desktopWidthPixels, 1024);
}

TEST_F(CommandsTest, JoyGivesOrTakesAwayTheStick) {
    JoystickReading reading;
    EXPECT_FALSE(run->platform.JoystickRead(0, reading));
    // The buttons value is the largest 32-bit unsigned number, and it comes back whole.
    run->Execute("joy 100 -200 4294967295");
    ASSERT_TRUE(run->platform.JoystickRead(0, reading));
    EXPECT_EQ(reading.x, 100);
    EXPECT_EQ(reading.y, -200);
    EXPECT_EQ(reading.buttons, 4294967295u);
    EXPECT_FALSE(run->platform.JoystickRead(1, reading)) << "only device 0";
    run->Execute("joy 5 6 1");
    ASSERT_TRUE(run->platform.JoystickRead(0, reading));
    EXPECT_EQ(reading.x, 5);
    EXPECT_EQ(reading.buttons, 1u);
    run->Execute("joy none");
    EXPECT_FALSE(run->platform.JoystickRead(0, reading));
}

TEST_F(CommandsTest, DrawsComeFromTheQueueFirstThenTheSeededGenerator) {
    // Values queued with rand are drawn first, in order, including the 0. After them the draws
    // match a platform seeded with 7, so the queued values did not use up the generator.
    run->Execute("seed 7");
    run->Execute("rand 0.5 0.25");
    run->Execute("rand 0");
    HeadlessPlatform same;
    same.Seed(7);
    EXPECT_EQ(run->platform.Random(), 0.5);
    EXPECT_EQ(run->platform.Random(), 0.25);
    EXPECT_EQ(run->platform.Random(), 0.0);
    EXPECT_EQ(run->platform.Random(), same.Random());
    EXPECT_EQ(run->platform.Random(), same.Random());
    // The default seed is 1.
    HeadlessPlatform seededOne;
    seededOne.Seed(1);
    // A runner with no seed command draws as one seeded with 1.
    ScenarioRunner fresh;
    EXPECT_EQ(fresh.platform.Random(), seededOne.Random());
}

TEST_F(CommandsTest, CallRunsTheNamedProcedureOfThePlayField) {
    run->Set("Timer1.Interval", 0);  // the play field loaded
    run->Set("JoyId", 5);
    run->Call("InitJoystick");
    // JoyId was 5 before the call and is 0 after it.
    EXPECT_EQ(run->game.joystick.JoyId, 0) << "InitJoystick opens joystick 0";
    run->Set("Level", 2);
    run->Set("Mult", 2);
    run->Set("MineIdx", 11);
    run->Call("GetRdsSpeeds");
    EXPECT_EQ(run->Print({"MineDX", "MineDY"}), R"j({"MineDX": 110, "MineDY": 70})j");
    for (const char* name : {"PrepNewLevel", "PlayerFireOff", "AsteroidHit", "PlayerKilled",
                             "TWattCoords", "ReadJoystick"})
        EXPECT_NO_THROW(run->Call(name)) << name;
    // The timer procedure is not among those call accepts, so naming it fails.
    EXPECT_THROW(run->Call("Timer1_Timer"), ScenarioError);
}

TEST_F(CommandsTest, KeysGoToThePlayFieldOnlyWhileItIsLoaded) {
    // Escape ends a game: it sets GameOver. Unloaded, the play field takes no key at all.
    run->Set("GameOver", 0);
    // The play field is not loaded, so Escape leaves GameOver at 0.
    run->Key(27);
    EXPECT_EQ(run->game.state.GameOver, 0);
    // Setting the interval loads the play field, and after that Escape sets GameOver to -1.
    run->Set("Timer1.Interval", 39);
    run->Set("GameOver", 0);
    run->Key(27);
    EXPECT_EQ(run->game.state.GameOver, -1);
}

}  // namespace
}  // namespace drownlight::testing
