/*
 * Checks what PrepNewLevel sets up for a new level in a game already running. The first test walks
 * a table of each level's values, including levels past 12, which take the last column. The second
 * puts a level in full swing, fires a volley, spends stock, and moves the sub and hunter; it then
 * checks what the reset clears and what it keeps, with and without cheat mode. The third shows
 * that bonus lives add up across levels.
 */
#include "game/levels.hpp"

#include "game/keydown.hpp"
#include "input/keys.hpp"
#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

class LevelsTest : public GameTest {
  protected:
    // Runs at construction, so every test starts with the play field loaded, its timer set and
    // GameOver cleared.
    PlayField& pf = Running();
};

TEST_F(LevelsTest, EveryLevelGetsItsValues) {
    struct Case {
        // The bonus column is the number of lives the level adds; quota is the treasure count the
        // level needs.
        int level, quota, background, subStep, hunterSpeed, fan, brake, climbs, bonus;
    } cases[] = {
        {1, 4, 12, 130, 20, 1, 0, 0, 0},
        {2, 5, 13, 140, 20, 2, 2, 1, 0},
        {3, 5, 14, 150, 25, 2, 0, 0, 1},
        {4, 6, 15, 160, 30, 3, 3, 1, 0},
        {5, 8, 11, 175, 35, 3, 0, 0, 0},
        {6, 8, 11, 185, 40, 4, 5, 1, 1},
        {7, 9, 12, 200, 50, 5, 0, 0, 0},
        {8, 10, 13, 215, 60, 6, 7, 1, 0},
        {9, 10, 14, 230, 75, 6, 0, 0, 1},
        {10, 12, 15, 240, 90, 7, 9, 1, 0},
        {11, 12, 14, 260, 110, 8, 12, 0, 0},
        {12, 15, 13, 260, 110, 8, 12, 1, 0},
        // Past the last level, by the rules behind the table.
        {13, 15, 11, 260, 110, 8, 12, 1, 0},
        {40, 15, 11, 260, 110, 8, 12, 1, 0},
    };
    for (const Case& c : cases) {
        s.Level = c.level;
        // Lives go back to 5 before each case because PrepNewLevel adds its bonus to whatever is
        // left, so without this the bonuses would pile up from case to case.
        s.Lives = 5;
        pf.LivesLbl().Caption = "5";
        PrepNewLevel(game);
        EXPECT_EQ(s.TreasuresNeeded, c.quota) << "level " << c.level;
        EXPECT_EQ(pf.ModNLbl().Caption, std::to_string(c.quota)) << "level " << c.level;
        EXPECT_EQ(pf.ZoneLbl().Caption, std::to_string(c.level)) << "level " << c.level;
        EXPECT_EQ(pf.Picture, c.background) << "level " << c.level;
        EXPECT_EQ(s.SubBaseSpeed, c.subStep) << "level " << c.level;
        EXPECT_EQ(s.HunterSpeed, c.hunterSpeed) << "level " << c.level;
        EXPECT_EQ(s.SpreadFan, c.fan) << "level " << c.level;
        EXPECT_EQ(s.HunterBrake, c.brake) << "level " << c.level;
        EXPECT_EQ(s.HunterClimbs, c.climbs) << "level " << c.level;
        EXPECT_EQ(s.Lives, 5 + c.bonus) << "level " << c.level;
        EXPECT_EQ(pf.LivesLbl().Caption, std::to_string(5 + c.bonus)) << "level " << c.level;
    }
}

TEST_F(LevelsTest, EveryLevelStartsClean) {
    // Cheat mode changes only the battery refill: 200 with it ticked, 99 without.
    for (int cheat : {0, 1}) {
        game.Options().Check1().Value = cheat;
        // A level in full swing: volley and spread out, sub and hunter away, stock spent.
        s.Level = 4;
        s.Weapons = 99;
        // With 99 weapons in stock, Space launches the volley that the reset must take down again.
        Form_KeyDown(game, keys::Space, 0);
        s.SpreadOut = True;
        pf.Ship().Left = 5000;
        pf.Ship().Top = 700;
        pf.EShip().Left = 2500;
        pf.EShip().Top = 3000;
        s.Heading = 3;
        s.SubSpeed = 123;
        s.Shields = 1;
        s.Weapons = 3;
        s.ShieldUp = False;
        s.ShieldAge = 40;
        pf.PShield().Visible = false;
        s.TreasuresGot = 6;
        s.TreasureClock = 99;
        s.TreasureDriftAge = 12;
        pf.TWatt().Visible = true;
        s.Score = 1000;
        pf.Ship().Picture = pictures::SubUp;

        // The treasure's two draws, then the mines' two each, at the ends of the range.
        platform.QueueDraw(0.0);
        // Draws are taken in order: two for the treasure, then two for each of mines 0 to 12. Mine
        // 0 draws 0.0 then 0.9999999 and is expected at (1, 1200); mine 1 draws the reverse and is
        // expected at (2100, 1).
        platform.QueueDraw(0.9999999);
        for (int i = 0; i <= 12; ++i) {
            platform.QueueDraw(i % 2 ? 0.9999999 : 0.0);
            platform.QueueDraw(i % 2 ? 0.0 : 0.9999999);
        }
        PrepNewLevel(game);

        EXPECT_EQ(s.VolleyOut, False);
        EXPECT_FALSE(pf.PF1WB().Visible || pf.PF2EB().Visible || pf.PF3NB().Visible ||
                     pf.PF4SB().Visible);
        EXPECT_EQ(s.SpreadOut, False);
        for (int i = 0; i < 4; ++i) {
            // Gathered at the hunter where it stood, before it went home.
            EXPECT_EQ(pf.EMissl(i).Left, 2500);
            // That is 50 above the hunter's Top of 3000, the hunter's position before the reset
            // moved it to (1800, 4920).
            EXPECT_EQ(pf.EMissl(i).Top, 2950);
        }
        EXPECT_FALSE(pf.TWatt().Visible);
        EXPECT_EQ(pf.TWatt().Left, 1);
        EXPECT_EQ(pf.TWatt().Top, 1200);
        for (int i = 0; i <= 12; ++i) {
            EXPECT_EQ(pf.Aster1(i).Left, i % 2 ? 2100 : 1) << i;
            EXPECT_EQ(pf.Aster1(i).Top, i % 2 ? 1 : 1200) << i;
        }
        EXPECT_EQ(s.TreasureClock, 0);
        EXPECT_EQ(s.TreasureDriftAge, 0);
        // The shield rises where the sub finished the level.
        EXPECT_TRUE(pf.PShield().Visible);
        EXPECT_EQ(pf.PShield().Left, 5000);
        EXPECT_EQ(pf.PShield().Top, 700);
        EXPECT_EQ(s.ShieldUp, True);
        EXPECT_EQ(s.ShieldAge, 0);
        EXPECT_EQ(s.Shields, 4);
        EXPECT_EQ(pf.ShieldsLbl().Caption, "4");
        // The stock of 3 does not carry over; the refill replaces it.
        EXPECT_EQ(s.Weapons, cheat ? 200 : 99);
        EXPECT_EQ(pf.WeapLbl().Caption, cheat ? "200" : "99");
        EXPECT_EQ(s.TreasuresGot, 0);
        EXPECT_EQ(pf.ModusLbl().Caption, "0");
        EXPECT_EQ(pf.Ship().Left, 3600);
        EXPECT_EQ(pf.Ship().Top, 2400);
        EXPECT_EQ(pf.EShip().Left, 1800);
        EXPECT_EQ(pf.EShip().Top, 4920);
        EXPECT_EQ(s.Heading, 0);
        // Left as they were.
        EXPECT_EQ(s.SubSpeed, 123);
        EXPECT_EQ(s.Score, 1000);
        EXPECT_EQ(pf.Ship().Picture, pictures::SubUp);
        // The loop counters end one past their last value.
        EXPECT_EQ(s.MineIdx, 13);
        EXPECT_EQ(s.SpreadIdx, 4);
    }
}

TEST_F(LevelsTest, EachBonusLevelAddsOneLifeToWhatWasLeft) {
    s.Lives = 2;
    for (int level = 2; level <= 12; ++level) {
        s.Level = level;
        PrepNewLevel(game);
    }
    // Levels 3, 6 and 9 are the bonus levels in the table, so 2 + 3 = 5.
    EXPECT_EQ(s.Lives, 5);
    EXPECT_EQ(pf.LivesLbl().Caption, "5");
}

}  // namespace
}  // namespace drownlight::testing
