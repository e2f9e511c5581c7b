#include "game/volley.hpp"

#include "game/keydown.hpp"
#include "input/keys.hpp"
#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

class VolleyTest : public GameTest {
  protected:
    PlayField& pf = Running();

    VolleyTest() {
        // Every mine out of the torpedoes' way, bottom right.
        for (int i = 0; i <= 12; ++i) {
            pf.Aster1(i).Left = 6900;
            pf.Aster1(i).Top = 5000;
        }
        s.Weapons = 99;
    }

    void Fire(int left, int top) {
        pf.Ship().Left = left;
        pf.Ship().Top = top;
        Form_KeyDown(game, keys::Space, 0);
    }

    struct Spot {
        int left, top;
    };
    void ExpectTorpedoes(Spot w, Spot e, Spot n, Spot so, const char* when) {
        EXPECT_EQ(pf.PF1WB().Left, w.left) << when;
        EXPECT_EQ(pf.PF1WB().Top, w.top) << when;
        EXPECT_EQ(pf.PF2EB().Left, e.left) << when;
        EXPECT_EQ(pf.PF2EB().Top, e.top) << when;
        EXPECT_EQ(pf.PF3NB().Left, n.left) << when;
        EXPECT_EQ(pf.PF3NB().Top, n.top) << when;
        EXPECT_EQ(pf.PF4SB().Left, so.left) << when;
        EXPECT_EQ(pf.PF4SB().Top, so.top) << when;
    }
    bool AllVisible() {
        return pf.PF1WB().Visible && pf.PF2EB().Visible && pf.PF3NB().Visible && pf.PF4SB().Visible;
    }
    bool NoneVisible() {
        return !pf.PF1WB().Visible && !pf.PF2EB().Visible && !pf.PF3NB().Visible &&
               !pf.PF4SB().Visible;
    }
};

TEST_F(VolleyTest, LaunchFlightAndEndFromTheMiddle) {
    Fire(3600, 2400);
    EXPECT_EQ(s.VolleyOut, True);
    EXPECT_EQ(s.VolleyAge, 0);
    EXPECT_EQ(s.Weapons, 98);
    EXPECT_EQ(pf.WeapLbl().Caption, "98");
    EXPECT_TRUE(AllVisible());
    ExpectTorpedoes({3120, 2400}, {4080, 2400}, {3600, 1920}, {3600, 2880}, "at launch");

    // The torpedoes do not follow the sub.
    pf.Ship().Left = 100;
    TorpedoFlight(game);
    ExpectTorpedoes({2960, 2400}, {4240, 2400}, {3600, 1770}, {3600, 3030}, "after step 1");
    for (int step = 2; step <= 8; ++step) TorpedoFlight(game);
    EXPECT_TRUE(AllVisible());
    EXPECT_EQ(s.VolleyOut, True);
    TorpedoFlight(game);
    // 480 + 9 x 160 across, 480 + 9 x 150 up and down; then the volley is gone.
    ExpectTorpedoes({1680, 2400}, {5520, 2400}, {3600, 570}, {3600, 4230}, "after step 9");
    EXPECT_TRUE(NoneVisible());
    EXPECT_EQ(s.VolleyOut, False);
    EXPECT_EQ(s.VolleyAge, 9);
    // Hidden torpedoes make no further step.
    TorpedoFlight(game);
    EXPECT_EQ(pf.PF2EB().Left, 5520);
    EXPECT_EQ(s.VolleyAge, 9);
    // And the next press fires again.
    Fire(3600, 2400);
    EXPECT_EQ(s.Weapons, 97);
    EXPECT_TRUE(AllVisible());
}

TEST_F(VolleyTest, SpaceThatLaunchesNothing) {
    struct Case {
        int weapons;
        bool volleyOut;
        int stopOption;
    } cases[] = {{0, false, 0}, {0, false, 1}, {-3, false, 1}, {50, true, 0}, {50, true, 1}};
    for (const Case& c : cases) {
        game.Options().Check3().Value = c.stopOption;
        s.Weapons = static_cast<std::int16_t>(c.weapons);
        PlayerFireOff(game);
        if (c.volleyOut) Fire(3600, 2400);
        const int weaponsBefore = s.Weapons;
        const int ageBefore = s.VolleyAge;
        s.Heading = 2;
        pf.PF2EB().Left = 1234;
        Fire(3000, 3000);
        EXPECT_EQ(s.Weapons, weaponsBefore);
        EXPECT_EQ(s.VolleyAge, ageBefore);
        EXPECT_EQ(pf.PF2EB().Left, 1234);
        EXPECT_EQ(s.VolleyOut, c.volleyOut ? True : False);
        // The stop-coasting option stops the sub on every press.
        EXPECT_EQ(s.Heading, c.stopOption ? 0 : 2) << c.weapons << " " << c.volleyOut;
    }
}

TEST_F(VolleyTest, WrapAtTheEdgeEachTorpedoFliesTowards) {
    // Start positions before a step; each torpedo's end after the step.
    struct Case {
        int west, east, north, south;
        int wantWest, wantEast, wantNorth, wantSouth;
    } cases[] = {
        {-200, 7340, -220, 5350, -360, 7500, -370, 5500},  // exactly on the bounds: stay
        {-201, 7341, -221, 5351, 7450, -355, 5450, -365},  // one past: wrap
    };
    for (const Case& c : cases) {
        Fire(3600, 2400);
        pf.PF1WB().Left = c.west;
        pf.PF2EB().Left = c.east;
        pf.PF3NB().Top = c.north;
        pf.PF4SB().Top = c.south;
        TorpedoFlight(game);
        EXPECT_EQ(pf.PF1WB().Left, c.wantWest);
        EXPECT_EQ(pf.PF2EB().Left, c.wantEast);
        EXPECT_EQ(pf.PF3NB().Top, c.wantNorth);
        EXPECT_EQ(pf.PF4SB().Top, c.wantSouth);
        PlayerFireOff(game);
    }
}

TEST_F(VolleyTest, MineContactBoxAroundATorpedo) {
    // Mine 5 placed relative to where the east torpedo stands after its step, (4240, 2400).
    struct Case {
        int dx, dy;
        bool hit;
    } cases[] = {
        {-399, 0, true}, {-400, 0, false}, {299, 0, true},  {300, 0, false},
        {0, 349, true},  {0, 350, false},  {0, -349, true}, {0, -350, false},
    };
    for (const Case& c : cases) {
        Fire(3600, 2400);
        pf.Aster1(5).Left = 4240 + c.dx;
        pf.Aster1(5).Top = 2400 + c.dy;
        const int score = s.Score;
        TorpedoFlight(game);
        EXPECT_EQ(s.Score - score, c.hit ? 40 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(s.VolleyOut, c.hit ? False : True) << c.dx << "," << c.dy;
        if (c.hit) {
            EXPECT_EQ(pf.Aster1(5).Left, -400);
        }
        PlayerFireOff(game);
        pf.Aster1(5).Left = 6900;
        pf.Aster1(5).Top = 5000;
    }
}

TEST_F(VolleyTest, OneVolleyTakesTwoMinesInOneTick) {
    Fire(3600, 2400);
    pf.Aster1(2).Left = 4240;  // on the east torpedo
    pf.Aster1(2).Top = 2400;
    pf.Aster1(9).Left = 3600;  // on the north torpedo
    pf.Aster1(9).Top = 1770;
    platform.sounds.clear();
    platform.QueueDraw(0.5);
    platform.QueueDraw(0.25);
    TorpedoFlight(game);
    // One AsteroidHit each: two bursts, 80 points, both mines sent back to the left edge.
    EXPECT_EQ(platform.sounds, (std::vector<std::pair<int, int>>{{20, 1}, {20, 1}}));
    EXPECT_EQ(s.Score, 80);
    EXPECT_EQ(pf.Aster1(2).Left, -400);
    EXPECT_EQ(pf.Aster1(2).Top, 2751);
    EXPECT_EQ(pf.Aster1(9).Left, -400);
    EXPECT_EQ(pf.Aster1(9).Top, 1376);
    EXPECT_EQ(s.VolleyOut, False);
    EXPECT_TRUE(NoneVisible());
    EXPECT_EQ(s.MineIdx, 13);
}

TEST_F(VolleyTest, OneTorpedoTakesTwoMinesAndTheLastStepStillHits) {
    Fire(3600, 2400);
    for (int step = 1; step <= 8; ++step) TorpedoFlight(game);
    // The ninth step ends at (5520, 2400) for the east torpedo, where two mines wait.
    pf.Aster1(0).Left = 5520;
    pf.Aster1(0).Top = 2400;
    pf.Aster1(12).Left = 5300;
    pf.Aster1(12).Top = 2200;
    TorpedoFlight(game);
    EXPECT_EQ(s.Score, 80);
    EXPECT_EQ(pf.Aster1(0).Left, -400);
    EXPECT_EQ(pf.Aster1(12).Left, -400);
    EXPECT_TRUE(NoneVisible());
}

TEST_F(VolleyTest, FlightNeedsAllFourTorpedoes) {
    Fire(3600, 2400);
    pf.PF3NB().Visible = false;
    TorpedoFlight(game);
    ExpectTorpedoes({3120, 2400}, {4080, 2400}, {3600, 1920}, {3600, 2880}, "one hidden");
    EXPECT_EQ(s.VolleyAge, 0);
}

TEST_F(VolleyTest, JoystickButtons) {
    struct Case {
        unsigned buttons;  // bit 0 is button 1
        int weapons;
        bool volleyOut;
        int stopOption;
        int wantWeapons;
        bool wantOut;
        int wantHeading;
    } cases[] = {
        {0b011, 10, false, 0, 9, true, 2},     // buttons 1 and 2 together: one volley
        {0b100, 10, false, 1, 9, true, 0},     // button 3 fires and stops the sub
        {0b1000, 10, false, 1, 10, false, 2},  // button 4 is no fire button
        {0b001, 0, false, 1, 0, false, 0},     // empty battery: stops, launches nothing
        {0b001, 10, true, 1, 10, true, 2},     // a volley is out: the sub keeps coasting
    };
    for (const Case& c : cases) {
        game.Options().Check3().Value = c.stopOption;
        PlayerFireOff(game);
        s.Weapons = static_cast<std::int16_t>(c.weapons + (c.volleyOut ? 1 : 0));
        if (c.volleyOut) Fire(3600, 2400);
        s.Heading = 2;
        for (int b = 0; b < 16; ++b) game.joystick.JoyButton[b] = (c.buttons >> b) & 1u;
        JoystickFire(game);
        EXPECT_EQ(s.Weapons, c.wantWeapons) << c.buttons;
        EXPECT_EQ(s.VolleyOut, c.wantOut ? True : False) << c.buttons;
        EXPECT_EQ(s.Heading, c.wantHeading) << c.buttons;
    }
}

}  // namespace
}  // namespace drownlight::testing
