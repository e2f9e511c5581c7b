#include "game/mines.hpp"

#include <algorithm>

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

// Every step of the table, at Mult 1 and 2, for every level from 1 to 12 (10 and up share the
// last column); mine 12 keeps the step of the mine before it.
TEST_F(MinesTest, TheWholeStepTable) {
    Running();
    struct Step {
        int dx, dy;
    };
    // clang-format off
    // The table as the rules give it: a row per mine, a column per level (the last for 10 and up).
    const Step kTable[12][10] = {
        {{-30, -15},   {5, 5},       {-60, 35},    {-100, -60},  {-130, -110}, {-20, 140},   {140, 100},   {-100, -90},  {140, 15},    {10, 150}},  // mine 0
        {{-10, 15},    {10, 8},      {70, 40},     {-90, -65},   {-120, -105}, {-20, 140},   {100, -120},  {70, 50},     {100, 15},    {25, 150}},  // mine 1
        {{40, 20},     {15, 10},     {20, 20},     {50, -40},    {-110, -100}, {-15, 140},   {25, -50},    {25, -10},    {25, 15},     {120, 100}},  // mine 2
        {{-5, -25},    {20, 12},     {75, -30},    {45, -30},    {-100, -95},  {-10, 140},   {50, 75},     {5, 5},       {50, 15},     {125, 110}},  // mine 3
        {{25, 10},     {25, 15},     {-25, -45},   {-25, -45},   {-90, -90},   {-5, 140},    {-30, 35},    {-120, -120}, {30, 15},     {130, 115}},  // mine 4
        {{10, 5},      {30, 20},     {-55, 15},    {-75, -15},   {-80, -80},   {0, 140},     {-120, 15},   {0, 75},      {120, 15},    {135, 120}},  // mine 5
        {{-25, 25},    {30, 20},     {55, -55},    {65, -50},    {-70, -70},   {5, 140},     {40, 40},     {-40, 75},    {40, 15},     {140, 125}},  // mine 6
        {{5, -10},     {35, 22},     {60, 35},     {80, -5},     {-45, -45},   {10, 140},    {20, 20},     {30, 20},     {20, 15},     {145, 130}},  // mine 7
        {{35, -30},    {40, 25},     {-30, -30},   {-50, -30},   {-35, -35},   {15, 140},    {-15, -15},   {100, -110},  {15, 15},     {150, 135}},  // mine 8
        {{30, -20},    {45, 28},     {50, 50},     {15, -50},    {-25, -25},   {20, 140},    {5, 5},       {-15, 15},    {5, 15},      {155, 140}},  // mine 9
        {{20, 5},      {50, 30},     {40, 40},     {60, -40},    {-15, -15},   {25, 140},    {-90, 80},    {0, 85},      {90, 15},     {160, 145}},  // mine 10
        {{-20, 30},    {55, 35},     {-60, -40},   {-60, -25},   {-5, -5},     {25, 140},    {65, -100},   {0, 100},     {65, 15},     {165, 150}},  // mine 11
    };
    // clang-format on
    for (int level = 1; level <= 12; ++level) {
        const int column = std::min(level, 10) - 1;
        for (int mult = 1; mult <= 2; ++mult) {
            s.Level = level;
            s.Mult = mult;
            for (int mine = 0; mine <= 12; ++mine) {
                s.MineIdx = static_cast<std::int16_t>(mine);
                GetRdsSpeeds(game);
                const Step want = kTable[std::min(mine, 11)][column];
                EXPECT_EQ(s.MineDX, want.dx * mult) << "level " << level << " mine " << mine;
                EXPECT_EQ(s.MineDY, want.dy * mult) << "level " << level << " mine " << mine;
            }
        }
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
