#include "input/keys.hpp"

#include "game/keydown.hpp"
#include "game/volley.hpp"
#include "tests/game/recording.hpp"

namespace drownlight::testing {
namespace {

class KeysTest : public RecordingGameTest {
  protected:
    PlayField& pf = Running();
};

TEST_F(KeysTest, EachKeyDoesItsOwnThing) {
    struct Case {
        int code;
        int heading;      // -1: unchanged
        bool volley;      // a volley launched
        bool shieldUsed;  // one shield spent
        bool gameOver;
        bool paused;
    } cases[] = {
        {keys::Left, 1, false, false, false, false},   {keys::Right, 2, false, false, false, false},
        {keys::Up, 3, false, false, false, false},     {keys::Down, 4, false, false, false, false},
        {keys::Shift, -1, false, true, false, false},  {keys::Space, -1, true, false, false, false},
        {keys::Escape, -1, false, false, true, false}, {keys::Pause, -1, false, false, false, true},
        {13, -1, false, false, false, false},  // Enter
        {65, -1, false, false, false, false},  // A
        {0, -1, false, false, false, false},           {-1, -1, false, false, false, false},
    };
    for (const Case& c : cases) {
        Running();
        PlayerFireOff(game);
        s.GameOver = False;
        s.PauseToggle = 0;
        pf.PauseTL().Visible = false;
        s.Heading = 0;
        s.Weapons = 50;
        s.Shields = 4;
        s.ShieldUp = False;
        game.Options();
        Form_KeyDown(game, static_cast<std::int16_t>(c.code), 0);
        EXPECT_EQ(s.Heading, c.heading < 0 ? 0 : c.heading) << c.code;
        EXPECT_EQ(s.VolleyOut, c.volley ? True : False) << c.code;
        EXPECT_EQ(s.Weapons, c.volley ? 49 : 50) << c.code;
        EXPECT_EQ(s.Shields, c.shieldUsed ? 3 : 4) << c.code;
        EXPECT_EQ(s.GameOver, c.gameOver ? True : False) << c.code;
        EXPECT_EQ(game.options.Loaded, !c.gameOver) << c.code;
        EXPECT_EQ(pf.TimerInterval, c.paused ? 0 : s.TDel) << c.code;
        EXPECT_EQ(pf.PauseTL().Visible, c.paused) << c.code;
    }
}

TEST_F(KeysTest, PauseTogglesAndAVolleyWaitsInPlace) {
    s.Weapons = 10;
    Form_KeyDown(game, keys::Space, 0);
    Tick();
    const int east = pf.PF2EB().Left;
    Form_KeyDown(game, keys::Pause, 0);
    EXPECT_EQ(s.PauseToggle, 1);
    EXPECT_EQ(pf.TimerInterval, 0);
    EXPECT_TRUE(pf.PauseTL().Visible);
    const std::int64_t clock = platform.clock;
    Tick();  // a stopped timer fires nothing
    EXPECT_EQ(platform.clock, clock);
    EXPECT_EQ(pf.PF2EB().Left, east);
    // Other keys still act while paused: an arrow turns the sub, Space finds the volley out.
    Form_KeyDown(game, keys::Up, 0);
    Form_KeyDown(game, keys::Space, 0);
    EXPECT_EQ(s.Heading, 3);
    EXPECT_EQ(s.Weapons, 9);

    Form_KeyDown(game, keys::Pause, 0);
    EXPECT_EQ(s.PauseToggle, 0);
    EXPECT_EQ(pf.TimerInterval, s.TDel);
    EXPECT_FALSE(pf.PauseTL().Visible);
    Tick();
    EXPECT_EQ(pf.PF2EB().Left, east + 160);
    EXPECT_EQ(s.VolleyAge, 2);
}

// However many presses the counter has seen, the next one either pauses or resumes.
TEST_F(KeysTest, PauseCounterAtItsLimitResumes) {
    s.PauseToggle = 32767;
    pf.TimerInterval = 0;
    Form_KeyDown(game, keys::Pause, 0);
    EXPECT_EQ(s.PauseToggle, 0);
    EXPECT_EQ(pf.TimerInterval, s.TDel);
}

TEST_F(KeysTest, EscapeWhilePausedClosesOnlyAfterPause) {
    Form_KeyDown(game, keys::Pause, 0);
    Form_KeyDown(game, keys::Escape, 0);
    EXPECT_EQ(s.GameOver, True);
    EXPECT_FALSE(game.options.Loaded);
    Tick();
    EXPECT_TRUE(game.playFld.Loaded);
    EXPECT_TRUE(pf.PauseTL().Visible);

    Form_KeyDown(game, keys::Pause, 0);
    EXPECT_EQ(pf.TimerInterval, s.TDel);
    Tick();
    EXPECT_TRUE(game.univTS.Visible);
    EXPECT_FALSE(game.playFld.Visible);
}

// Turning away from a running game (the play field loses the focus or is minimised) pauses it
// as the Pause key does; a game already paused, over or not showing is left as it is.
TEST_F(KeysTest, FocusLossPausesARunningGameOnly) {
    game.Show(pf);
    program.OnFocusLost();
    EXPECT_EQ(s.PauseToggle, 1);
    EXPECT_EQ(pf.TimerInterval, 0);
    EXPECT_TRUE(pf.PauseTL().Visible);
    program.OnFocusLost();  // still paused: not a second Pause
    EXPECT_EQ(s.PauseToggle, 1);
    program.OnKeyDown(keys::Pause);  // the player resumes
    EXPECT_EQ(pf.TimerInterval, s.TDel);

    Form_KeyDown(game, keys::Escape, 0);  // over: the next tick closes the field
    program.OnFocusLost();
    EXPECT_EQ(s.PauseToggle, 0);
    EXPECT_EQ(pf.TimerInterval, s.TDel);

    s.GameOver = False;
    game.Hide(pf);  // between games
    program.OnFocusLost();
    EXPECT_EQ(s.PauseToggle, 0);
}

// The play field's own repeat for held keys, on the desktop's scales; the desktop's settings are
// never touched.
TEST_F(KeysTest, KeyRepeatOfThePlayField) {
    // The load sets the shortest delay and the fastest rate.
    EXPECT_EQ(platform.keyRepeatDelay, 250);
    EXPECT_EQ(platform.keyRepeatInterval, 33);

    struct Case {
        int delay, speed, wantDelayMs, wantIntervalMs;
    } cases[] = {
        {0, 31, 250, 33},  {1, 31, 500, 33},
        {3, 0, 1000, 400}, {2, 15, 750, 63},  // 15.8 repeats a second
        {-5, 99, 250, 33},                    // out of range: the nearest setting
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SetKeyBoardDelay(game.platform, game.keyRepeat, c.delay));
        EXPECT_TRUE(SetKeyBoardSpeed(game.platform, game.keyRepeat, c.speed));
        EXPECT_EQ(platform.keyRepeatDelay, c.wantDelayMs) << c.delay;
        EXPECT_EQ(platform.keyRepeatInterval, c.wantIntervalMs) << c.speed;
    }

    // A backend that cannot repeat keys refuses, and the repeat stays as it was.
    platform.refuseKeyRepeat = true;
    EXPECT_FALSE(SetKeyBoardDelay(game.platform, game.keyRepeat, 2));
    EXPECT_FALSE(SetKeyBoardSpeed(game.platform, game.keyRepeat, 0));
    platform.refuseKeyRepeat = false;
    EXPECT_TRUE(SetKeyBoardDelay(game.platform, game.keyRepeat, 1));
    EXPECT_EQ(platform.keyRepeatDelay, 500);
    EXPECT_EQ(platform.keyRepeatInterval, 33);
}

}  // namespace
}  // namespace drownlight::testing
