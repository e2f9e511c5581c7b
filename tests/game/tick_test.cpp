// One tick: the order of its sections, and what a game's end does to it.
#include "game/tick.hpp"

#include "game/keydown.hpp"
#include "input/keys.hpp"
#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

class TickTest : public GameTest {
  protected:
    PlayField& pf = Running();

    TickTest() {
        s.Level = 1;
        s.Mult = 1;
        // Every mine parked far from the sub, in the upper left.
        for (int i = 0; i <= 12; ++i) {
            pf.Aster1(i).Left = 100;
            pf.Aster1(i).Top = 100;
        }
        s.ShieldUp = False;
        pf.PShield().Visible = false;
        s.ShieldAge = 0;
        s.Lives = 3;
        platform.sounds.clear();
    }

    // Mine 0, level 1 step (-30, -15), ends its move at (left, top).
    void MineZeroEndsAt(int left, int top) {
        pf.Aster1(0).Left = left + 30;
        pf.Aster1(0).Top = top + 15;
    }
};

TEST_F(TickTest, WithTheGameOverNothingMovesAndTheTitleComesBack) {
    s.GameOver = True;
    MineZeroEndsAt(3600, 2400);  // on the sub, shield down
    const std::int64_t start = platform.clock;
    const int interval = program.TimerInterval();
    Tick();
    // The field was closed before the mines moved: no strike, no burst, no waits.
    EXPECT_EQ(s.Lives, 3);
    EXPECT_EQ(platform.clock, start + interval);
    for (const auto& [number, mode] : platform.sounds) EXPECT_NE(number, 18);
    EXPECT_TRUE(game.univTS.Visible);
    // The title screen's load brought back a fresh, hidden play field with its timer stopped.
    EXPECT_TRUE(game.playFld.Loaded);
    EXPECT_FALSE(game.playFld.Visible);
    EXPECT_EQ(game.playFld.TimerInterval, 0);
    EXPECT_EQ(s.GameOver, True);
}

// The mines move and strike before the sub moves: the strike is decided on where the sub stood.
TEST_F(TickTest, MinesStrikeWhereTheSubStoodBeforeItsMove) {
    struct Case {
        int mineLeft;
        bool strikes;
    } cases[] = {
        {3000 - 399, true},   // in the box before the sub's move, out of it after
        {3000 + 300, false},  // out of the box before the sub's move, in it after
    };
    for (const Case& c : cases) {
        s.ShieldUp = False;
        pf.PShield().Visible = false;
        s.Lives = 3;
        pf.Ship().Left = 3000;
        pf.Ship().Top = 2400;
        Form_KeyDown(game, keys::Right, 0);  // heading right at the full step of 130
        MineZeroEndsAt(c.mineLeft, 2400);
        Tick();
        EXPECT_EQ(s.Lives, c.strikes ? 2 : 3) << c.mineLeft;
        // A loss puts the sub back at its start, standing still; otherwise it made its step.
        EXPECT_EQ(pf.Ship().Left, c.strikes ? 3600 : 3130) << c.mineLeft;
        pf.Aster1(0).Left = 100;
        pf.Aster1(0).Top = 100;
    }
}

// The last life lost in the mine pass ends the game, but the rest of the tick still runs; the
// next tick closes the play field.
TEST_F(TickTest, TheLastLifeLostInTheMinePassTheTickStillRunsToItsEnd) {
    s.Lives = 1;
    s.TreasureClock = 10;
    MineZeroEndsAt(3600, 2400);
    Tick();
    EXPECT_EQ(s.Lives, 0);
    EXPECT_EQ(s.GameOver, True);
    EXPECT_FALSE(game.options.Loaded);
    EXPECT_FALSE(pf.Gover().Visible);
    EXPECT_EQ(s.Weapons, 0);
    EXPECT_EQ(pf.WeapLbl().Caption, "99");
    // The sections after the loss still run: the new shield aged once, the hunter's four steps
    // of 20, the treasure clock.
    EXPECT_EQ(s.ShieldUp, True);
    EXPECT_EQ(s.ShieldAge, 1);
    EXPECT_EQ(pf.EShip().Left, 1880);
    EXPECT_EQ(s.SpreadIdx, 4);
    EXPECT_EQ(s.TreasureClock, 11);
    EXPECT_TRUE(game.playFld.Loaded);
    EXPECT_FALSE(game.univTS.Visible);

    Tick();
    EXPECT_TRUE(game.univTS.Visible);
    EXPECT_FALSE(game.playFld.Visible);
}

// A heading given by an arrow key between ticks moves the sub at the very next tick; one given by
// the stick inside a tick moves it first at the tick after.
TEST_F(TickTest, ArrowKeyMovesAtTheNextTickTheStickAtTheOneAfter) {
    s.ShieldUp = True;  // nothing to cost the sub here
    s.SubBaseSpeed = 130;
    pf.Ship().Left = 3000;
    Form_KeyDown(game, keys::Left, 0);
    Tick();
    EXPECT_EQ(pf.Ship().Left, 2870);

    s.Heading = 0;
    platform.joystickPresent = true;
    platform.joystick = JoystickReading{100, 100, 0};
    game.joystick.JoyCenterX = 50;  // the stick to the right of its rest position
    game.joystick.JoyCenterY = 100;
    Tick();
    EXPECT_EQ(s.Heading, 2);
    EXPECT_EQ(pf.Ship().Left, 2870);
    platform.joystick = JoystickReading{50, 100, 0};  // back at rest: the sub coasts
    Tick();
    EXPECT_EQ(pf.Ship().Left, 3000);
}

}  // namespace
}  // namespace drownlight::testing
