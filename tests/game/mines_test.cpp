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

}  // namespace
}  // namespace drownlight::testing
