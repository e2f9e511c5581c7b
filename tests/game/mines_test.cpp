#include "game/mines.hpp"

#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

class MinesTest : public GameTest {};

TEST_F(MinesTest, StepTableWithMultAndMineTwelveReusingMineEleven) {
    Running();
    struct Case {
        int level, mult, mine, dx, dy;
    } cases[] = {
        {1, 1, 0, -30, -15}, {1, 2, 0, -60, -30},   {2, 1, 11, 55, 35},
        {5, 1, 4, -90, -90}, {6, 1, 5, 0, 140},     {9, 2, 11, 130, 30},
        {10, 1, 0, 10, 150}, {12, 1, 11, 165, 150}, {40, 1, 3, 125, 110},
    };
    for (const Case& c : cases) {
        s.Level = c.level;
        s.Mult = c.mult;
        s.MineIdx = static_cast<std::int16_t>(c.mine);
        GetRdsSpeeds(game);
        EXPECT_EQ(s.MineDX, c.dx) << "level " << c.level << " mine " << c.mine;
        EXPECT_EQ(s.MineDY, c.dy) << "level " << c.level << " mine " << c.mine;
        // Mine 12 has no entry and keeps what was there.
        s.MineIdx = 12;
        GetRdsSpeeds(game);
        EXPECT_EQ(s.MineDX, c.dx);
        EXPECT_EQ(s.MineDY, c.dy);
    }
}

TEST_F(MinesTest, DriftMovesEveryMineAndMineTwelveFollowsMineEleven) {
    PlayField& pf = Running();
    s.Level = 1;
    s.Mult = 1;
    s.ShieldUp = True;
    pf.Aster1(0).Left = 1000;
    pf.Aster1(0).Top = 800;
    pf.Aster1(11).Left = 2000;
    pf.Aster1(11).Top = 2000;
    pf.Aster1(12).Left = 4000;
    pf.Aster1(12).Top = 3000;
    MinePass(game);
    EXPECT_EQ(pf.Aster1(0).Left, 970);
    EXPECT_EQ(pf.Aster1(0).Top, 785);
    EXPECT_EQ(pf.Aster1(12).Left - 4000, pf.Aster1(11).Left - 2000);
    EXPECT_EQ(pf.Aster1(12).Top - 3000, pf.Aster1(11).Top - 2000);
    EXPECT_EQ(s.MineIdx, 13);
}

TEST_F(MinesTest, WrapBoundsAtExactlyAndOnePast) {
    PlayField& pf = Running();
    s.ShieldUp = True;
    s.Mult = 1;
    // Level 10 and up, mine 0 steps (10, 150); level 5 mine 11 steps (-5, -5).
    struct Case {
        int level, mine, left, top, wantLeft, wantTop;
    } cases[] = {
        {10, 0, 7490, 1000, 7500, 1150},  // ends exactly on 7500: stays
        {10, 0, 7491, 1000, -355, 1150},  // one past: wraps to -355
        {5, 11, -355, 1000, -360, 995},   // ends exactly on -360: stays
        {5, 11, -356, 1000, 7450, 995},   // one past: wraps to 7450
        {5, 11, 1000, -365, 995, -370},   // exactly -370: stays
        {5, 11, 1000, -366, 995, 5450},   // one past: 5450
        {10, 0, 1000, 5350, 1010, 5500},  // exactly 5500: stays
        {10, 0, 1000, 5351, 1010, -365},  // one past: -365
    };
    for (const Case& c : cases) {
        s.Level = c.level;
        pf.Aster1(c.mine).Left = c.left;
        pf.Aster1(c.mine).Top = c.top;
        MinePass(game);
        EXPECT_EQ(pf.Aster1(c.mine).Left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(pf.Aster1(c.mine).Top, c.wantTop) << c.left << "," << c.top;
    }
}

// The mines' strike: measured after the mine's move, against the sub where it stands before its
// own move, in the sub's contact box (a mine up to 399 twips to its left or 299 to its right, 349
// above or below).
class MineStrikeTest : public MinesTest {
  protected:
    PlayField& pf = Running();

    MineStrikeTest() {
        s.Level = 1;
        s.Mult = 1;
        // Every mine far from the sub, in the upper left.
        for (int i = 0; i <= 12; ++i) {
            pf.Aster1(i).Left = 100;
            pf.Aster1(i).Top = 100;
        }
    }

    // Mine i moved by its level 1 step onto (3600 + dx, 2400 + dy), the sub at (3600, 2400).
    void MineEndsAt(int i, int stepX, int stepY, int dx, int dy) {
        pf.Aster1(i).Left = 3600 + dx - stepX;
        pf.Aster1(i).Top = 2400 + dy - stepY;
    }

    void ShieldDown(int lives) {
        s.ShieldUp = False;
        pf.PShield().Visible = false;
        s.Lives = lives;
        pf.Ship().Left = 3600;
        pf.Ship().Top = 2400;
    }
};

TEST_F(MineStrikeTest, ContactBoxAroundTheSubIsStrictAndLopsided) {
    struct Case {
        int dx, dy;
        bool strikes;
    } cases[] = {
        {-400, 0, false},   {-399, 0, true},  {299, 0, true},     {300, 0, false},
        {0, -350, false},   {0, -349, true},  {0, 349, true},     {0, 350, false},
        {-399, -349, true}, {299, 349, true}, {-400, 349, false},
    };
    for (const Case& c : cases) {
        ShieldDown(3);
        pf.Ship().Picture = pictures::SubRight;
        MineEndsAt(0, -30, -15, c.dx, c.dy);  // mine 0 on level 1 steps (-30, -15)
        MinePass(game);
        EXPECT_EQ(s.Lives, c.strikes ? 2 : 3) << c.dx << "," << c.dy;
        EXPECT_EQ(s.ShieldUp, c.strikes ? True : False) << c.dx << "," << c.dy;
        EXPECT_EQ(pf.Ship().Picture, c.strikes ? pictures::SubAtRest : pictures::SubRight);
        EXPECT_EQ(s.MineIdx, 13);
        pf.Aster1(0).Left = 100;
        pf.Aster1(0).Top = 100;
    }
}

TEST_F(MineStrikeTest, TwoMinesOnTheSubCostOneLifeAndNoneStrikesThroughTheShield) {
    ShieldDown(3);
    MineEndsAt(0, -30, -15, 0, 0);
    MineEndsAt(7, 5, -10, 100, 100);  // mine 7 on level 1 steps (5, -10)
    MinePass(game);
    EXPECT_EQ(s.Lives, 2);
    EXPECT_EQ(s.ShieldUp, True);

    // With the shield up nothing strikes, however deep the overlap.
    s.Lives = 3;
    MineEndsAt(0, -30, -15, 0, 0);
    MinePass(game);
    EXPECT_EQ(s.Lives, 3);
}

}  // namespace
}  // namespace drownlight::testing
