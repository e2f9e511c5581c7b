#include "game/hunter.hpp"

#include "game/volley.hpp"
#include "tests/game/level_fixture.hpp"

namespace drownlight::testing {
namespace {

class HunterTest : public LevelTest {};

TEST_F(HunterTest, LevelOnePursuitReachesTheSubAndHolds) {
    PlayField& pf = StartLevel(1);
    int reachedTick = 0, reachedStep = 0;
    HunterSteps(40, [&](int tick, int step) {
        if (reachedTick == 0 && pf.EShip().Left == 3600) {
            reachedTick = tick;
            reachedStep = step;
        }
        if (reachedTick != 0) {
            EXPECT_EQ(pf.EShip().Left, 3600) << tick << "/" << step;
        }
        EXPECT_EQ(pf.EShip().Top, 4920);
    });
    EXPECT_EQ(reachedTick, 23);
    EXPECT_EQ(reachedStep, 2);
}

TEST_F(HunterTest, WholeTicksMoveItEightyAndLeaveSpreadIdxAtFour) {
    PlayField& pf = StartLevel(1);
    const int lefts[] = {1880, 1960, 2040};
    for (int want : lefts) {
        Tick();
        EXPECT_EQ(pf.EShip().Left, want);
        EXPECT_EQ(s.SpreadIdx, 4);
    }
    Tick(19);
    EXPECT_EQ(pf.EShip().Left, 3560);
    Tick();
    EXPECT_EQ(pf.EShip().Left, 3600);
    Tick(5);
    EXPECT_EQ(pf.EShip().Left, 3600);
    EXPECT_EQ(pf.EShip().Top, 4920);
}

// One hunter loop, the hunter straight under or over the sub so that only the climb shows.
TEST_F(HunterTest, ClimbRatesAndTheWrapAtTheTop) {
    struct Case {
        int level, mult, top, shipTop, want;
    } cases[] = {
        {2, 1, 4920, 2400, 4888},  // below the sub: 8 a step
        {2, 1, 1000, 2400, 944},   // above it: 8 + 6
        {2, 1, 2410, 2400, 2360},  // 2402, then above: 2388, 2374, 2360
        {2, 2, 4920, 2400, 4856},
        {2, 2, 1000, 2400, 888},
        {4, 1, 4920, 2400, 4856},
        {12, 1, 4920, 2400, 4728},
        {12, 1, 1000, 2400, 664},
        {2, 1, -236, 2400, 5584},  // -250 stays (strict), then -264 wraps: 5600, 5592, 5584
        {2, 1, -240, 2400, 5576},  // -254 wraps at once: 5600, 5592, 5584, 5576
        {1, 1, 4920, 2400, 4920},  // odd levels do not climb
        {11, 1, 4920, 2400, 4920},
    };
    for (const Case& c : cases) {
        PlayField& pf = StartLevel(c.level, c.mult);
        pf.Ship().Top = c.shipTop;
        pf.EShip().Left = pf.Ship().Left;
        pf.EShip().Top = c.top;
        HunterLoop(game);
        EXPECT_EQ(pf.EShip().Top, c.want)
            << "level " << c.level << " mult " << c.mult << " top " << c.top;
        EXPECT_EQ(pf.EShip().Left, pf.Ship().Left);
    }
}

TEST_F(HunterTest, HorizontalStepIsSpeedLessBrakeTimesMult) {
    struct Case {
        int level, mult, perTick;
    } cases[] = {{1, 1, 80},   {1, 2, 160},  {2, 1, 72},   {4, 1, 108}, {8, 2, 424},
                 {10, 1, 324}, {11, 1, 440}, {12, 1, 392}, {12, 2, 784}};
    for (const Case& c : cases) {
        PlayField& pf = StartLevel(c.level, c.mult);
        pf.EShip().Left = 100;
        HunterLoop(game);
        EXPECT_EQ(pf.EShip().Left, 100 + c.perTick) << "level " << c.level;
        pf.EShip().Left = 7000;
        HunterLoop(game);
        EXPECT_EQ(pf.EShip().Left, 7000 - c.perTick) << "level " << c.level;
    }
    // Level 11's brake is gone after its first hunter step; level 12 keeps its own.
    StartLevel(11);
    HunterLoop(game);
    EXPECT_EQ(s.HunterBrake, 0);
    StartLevel(12);
    HunterLoop(game);
    EXPECT_EQ(s.HunterBrake, 12);
}

TEST_F(HunterTest, SettlesBesideTheSubInsteadOfJittering) {
    struct Case {
        int offset, want;  // from the sub's Left, before and after two ticks
    } cases[] = {
        {-10, -10},  // left of it by less than a step: over and straight back
        {10, -10},   // right of it by less than a step: one step left, then holds
        {-20, 0},   {20, 0}, {0, 0}, {-30, -10}, {30, -10},
    };
    for (const Case& c : cases) {
        PlayField& pf = StartLevel(1);
        pf.EShip().Left = 3600 + c.offset;
        HunterLoop(game);
        HunterLoop(game);
        EXPECT_EQ(pf.EShip().Left, 3600 + c.want) << "offset " << c.offset;
    }
}

TEST_F(HunterTest, KnockBackOfTwoHundredPerOverlappingTorpedo) {
    // Which of PF1WB, PF2EB, PF3NB, PF4SB overlap the hunter, each below the last so that
    // every push still leaves the hunter on the next one.
    struct Case {
        int brake;
        bool overlaps[4];
        int pushes;
    } cases[] = {
        {2, {false, false, false, false}, 0}, {2, {true, false, false, false}, 1},
        {2, {false, true, false, true}, 2},   {3, {true, true, true, false}, 3},
        {2, {true, true, true, true}, 4},     {0, {true, true, true, true}, 0},
        {-1, {true, true, true, true}, 0},
    };
    for (const Case& c : cases) {
        PlayField& pf = StartLevel(2);
        s.HunterBrake = static_cast<std::int16_t>(c.brake);
        pf.EShip().Left = 3000;
        pf.EShip().Top = 3000;
        Element* torpedoes[] = {&pf.PF1WB(), &pf.PF2EB(), &pf.PF3NB(), &pf.PF4SB()};
        int top = 3000;
        for (int i = 0; i < 4; ++i) {
            torpedoes[i]->Visible = true;
            torpedoes[i]->Left = c.overlaps[i] ? 3100 : 500;
            torpedoes[i]->Top = top;
            if (c.overlaps[i]) top += 200;
        }
        HunterKnockBack(game);
        EXPECT_EQ(pf.EShip().Top, 3000 + 200 * c.pushes) << "brake " << c.brake;
        EXPECT_EQ(pf.EShip().Left, 3000);
        EXPECT_TRUE(pf.PF1WB().Visible);  // the torpedoes fly on
    }
}

TEST_F(HunterTest, AVolleyKnocksTheClimbingHunterDownInTheTick) {
    PlayField& pf = StartLevel(2);
    // The sub sits right above the hunter; the south torpedo's first step lands on it.
    pf.Ship().Left = 3000;
    pf.Ship().Top = 3600;
    pf.EShip().Left = 3000;
    pf.EShip().Top = 4500;
    for (int i = 0; i < 13; ++i) pf.Aster1(i).Left = -300;  // out of the volley's way
    s.Weapons = 10;
    SpacePressed(game);
    Tick();
    // 200 down from the volley, then one tick's climb below the sub (4 steps of 8).
    EXPECT_EQ(pf.EShip().Top, 4500 + 200 - 32);
}

TEST_F(HunterTest, StrikeCostsTheSubOnlyWithTheShieldDown) {
    struct Case {
        int dLeft, dTop;
        bool shieldUp, killed;
    } cases[] = {
        {0, 0, false, true},     {0, 0, true, false},    {-399, 0, false, true},
        {-400, 0, false, false}, {299, 0, false, true},  {300, 0, false, false},
        {0, 349, false, true},   {0, 350, false, false}, {0, -349, false, true},
        {0, -350, false, false},
    };
    for (const Case& c : cases) {
        PlayField& pf = StartLevel(1);
        const int lives = s.Lives;
        s.ShieldUp = c.shieldUp ? True : False;
        pf.Ship().Left = 3000;
        pf.Ship().Top = 2000;
        pf.EShip().Left = 3000 + c.dLeft;
        pf.EShip().Top = 2000 + c.dTop;
        HunterStrike(game);
        // A loss takes one life and puts the sub back at its start behind a new shield.
        EXPECT_EQ(s.Lives, c.killed ? lives - 1 : lives) << c.dLeft << "," << c.dTop;
        EXPECT_EQ(pf.Ship().Left, c.killed ? 3600 : 3000) << c.dLeft << "," << c.dTop;
        EXPECT_EQ(s.ShieldUp != False, c.killed || c.shieldUp);
        // The hunter is never moved by the strike.
        EXPECT_EQ(pf.EShip().Left, 3000 + c.dLeft);
    }
}

}  // namespace
}  // namespace drownlight::testing
