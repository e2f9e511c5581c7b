#include "game/spread.hpp"

#include "game/hunter.hpp"
#include "tests/game/level_fixture.hpp"

namespace drownlight::testing {
namespace {

class SpreadTest : public LevelTest {
  protected:
    bool Docked(PlayField& pf, int i) {
        return pf.EMissl(i).Left == pf.EShip().Left && pf.EMissl(i).Top == pf.EShip().Top - 50;
    }
    // A spread in flight from (left, top), the hunter straight under the sub so it does not
    // move sideways, the sub's shield up.
    PlayField& InFlight(int level, int mult, int pattern, int left, int top) {
        PlayField& pf = StartLevel(level, mult);
        pf.EShip().Left = pf.Ship().Left;
        s.SpreadPattern = static_cast<std::int16_t>(pattern);
        s.SpreadOut = True;
        for (int i = 0; i < 4; ++i) {
            pf.EMissl(i).Left = left;
            pf.EMissl(i).Top = top;
        }
        return pf;
    }
};

TEST_F(SpreadTest, LevelOneFirstSpreadLeavesAtTheThirdStepOfTickEighteen) {
    PlayField& pf = StartLevel(1);
    s.SpreadPattern = 0;
    int firedTick = 0, firedStep = 0;
    HunterSteps(18, [&](int tick, int step) {
        if (firedTick == 0 && s.SpreadOut != False) {
            firedTick = tick;
            firedStep = step;
            EXPECT_EQ(pf.EShip().Left, 3220);
        }
    });
    EXPECT_EQ(firedTick, 18);
    EXPECT_EQ(firedStep, 3);
    // Torpedoes 2 and 3 climbed in that tick, 0 and 1 wait at the docked height until the next.
    EXPECT_EQ(pf.EMissl(0).Top, 4870);
    EXPECT_EQ(pf.EMissl(1).Top, 4870);
    EXPECT_EQ(pf.EMissl(2).Top, 4870 - 96);
    EXPECT_EQ(pf.EMissl(3).Top, 4870 - 84);
    HunterSteps(1, [](int, int) {});
    EXPECT_EQ(pf.EMissl(0).Top, 4870 - 120);
    EXPECT_EQ(pf.EMissl(1).Top, 4870 - 108);
}

TEST_F(SpreadTest, ClimbPerTickByLevelAndSpeed) {
    struct Case {
        int level, mult, climb0;
    } cases[] = {{1, 1, 120},  {1, 2, 240},  {3, 1, 150},  {6, 1, 240},
                 {10, 1, 540}, {12, 1, 660}, {12, 2, 1320}};
    for (const Case& c : cases) {
        PlayField& pf = InFlight(c.level, c.mult, 0, 3000, 5000);
        HunterLoop(game);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pf.EMissl(i).Top, 5000 - (c.climb0 - 12 * i))
                << "level " << c.level << " mult " << c.mult << " torpedo " << i;
        EXPECT_EQ(s.SpreadOut, True);
    }
}

TEST_F(SpreadTest, FannedSpreadSpreadsItsOuterTorpedoes) {
    struct Case {
        int level, mult, pattern, fan;
    } cases[] = {{1, 1, 1, 100}, {2, 1, 1, 200}, {4, 2, 1, 600}, {11, 1, 1, 800}, {4, 1, 0, 0}};
    for (const Case& c : cases) {
        PlayField& pf = InFlight(c.level, c.mult, c.pattern, 3000, 5000);
        HunterLoop(game);
        EXPECT_EQ(pf.EMissl(0).Left, 3000 - c.fan) << "level " << c.level;
        EXPECT_EQ(pf.EMissl(1).Left, 3000);
        EXPECT_EQ(pf.EMissl(2).Left, 3000 + c.fan) << "level " << c.level;
        EXPECT_EQ(pf.EMissl(3).Left, 3000);
    }
}

TEST_F(SpreadTest, InFlightTheyFollowTheHunterByItsFullStep) {
    // Level 2: the hunter's own step is 18 (brake 2); each torpedo follows once a tick, in its
    // own hunter step, by the full 20.
    PlayField& pf = InFlight(2, 1, 0, 3000, 5000);
    pf.EShip().Left = 1000;
    pf.EShip().Top = 5000;
    HunterLoop(game);
    EXPECT_EQ(pf.EShip().Left, 1072);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pf.EMissl(i).Left, 3020);
    pf.EShip().Left = 6000;
    HunterLoop(game);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pf.EMissl(i).Left, 3000);
}

TEST_F(SpreadTest, DockedTorpedoesRideTheHunter) {
    // On a climbing level, straight under the sub, the hunter moves only up: a straight spread's
    // torpedoes stay where they were docked, a fanned one's keep the hunter's height.
    for (int pattern : {0, 1}) {
        PlayField& pf = StartLevel(2);
        pf.Ship().Top = 5400;  // below the hunter: it does not fire, and climbs 14 a step
        pf.Ship().Left = 3000;
        pf.EShip().Left = 3000;
        pf.EShip().Top = 4000;
        s.SpreadPattern = static_cast<std::int16_t>(pattern);
        for (int i = 0; i < 4; ++i) {
            pf.EMissl(i).Left = 3000;
            pf.EMissl(i).Top = 3950;
        }
        HunterLoop(game);
        EXPECT_EQ(s.SpreadOut, False);
        // Each at the hunter's height as it stood at that torpedo's own step.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pf.EMissl(i).Top, pattern == 1 ? 4000 - 14 * (i + 1) - 50 : 3950) << i;
    }
    // Moving sideways, each is docked at its own step.
    PlayField& pf = StartLevel(1);
    pf.Ship().Top = 100;
    HunterLoop(game);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pf.EMissl(i).Left, 1800 + 20 * (i + 1)) << i;
        EXPECT_EQ(pf.EMissl(i).Top, 4870) << i;
    }
}

TEST_F(SpreadTest, LaunchWindow) {
    struct Case {
        int dLeft, dTop;  // hunter from sub
        bool fires;
    } cases[] = {
        {0, 1, true},        {0, 0, false},     {0, -500, false},   {-399, 2000, true},
        {-400, 2000, false}, {299, 2000, true}, {300, 2000, false},
    };
    for (const Case& c : cases) {
        PlayField& pf = StartLevel(1);
        pf.Ship().Left = 3000;
        pf.Ship().Top = 2000;
        pf.EShip().Left = 3000 + c.dLeft;
        pf.EShip().Top = 2000 + c.dTop;
        SpreadStepD(game);  // the shield does not matter
        EXPECT_EQ(s.SpreadOut != False, c.fires) << c.dLeft << "," << c.dTop;
    }
}

TEST_F(SpreadTest, HitBoxOnTheSub) {
    struct Case {
        int dLeft, dTop;  // torpedo from sub after its climb
        bool hit;
    } cases[] = {
        {0, 0, true},   {-279, 0, true}, {-280, 0, false}, {299, 0, true},   {300, 0, false},
        {0, 349, true}, {0, 350, false}, {0, -349, true},  {0, -350, false},
    };
    for (const Case& c : cases) {
        PlayField& pf = StartLevel(1);
        s.ShieldUp = False;
        s.SpreadOut = True;
        s.SpreadIdx = 1;
        const int lives = s.Lives;
        pf.Ship().Left = 3000;
        pf.Ship().Top = 2000;
        pf.EShip().Left = 5000;
        pf.EShip().Top = 4920;
        pf.EMissl(1).Left = 3000 + c.dLeft;
        pf.EMissl(1).Top = 2000 + c.dTop + 108;
        SpreadStepE(game);
        EXPECT_EQ(s.Lives, c.hit ? lives - 1 : lives) << c.dLeft << "," << c.dTop;
        EXPECT_EQ(Docked(pf, 1), c.hit) << c.dLeft << "," << c.dTop;
        EXPECT_EQ(s.SpreadOut, True);  // the spread goes on
    }
}

TEST_F(SpreadTest, AHitReDocksTheTorpedoAndTheSpreadWaitsForIt) {
    PlayField& pf = InFlight(1, 1, 0, 3600, 2400 + 120);
    s.ShieldUp = False;
    for (int i = 1; i < 4; ++i) pf.EMissl(i).Top = 500;  // the others nearly out
    const int lives = s.Lives;
    HunterLoop(game);
    EXPECT_EQ(s.Lives, lives - 1);
    EXPECT_TRUE(Docked(pf, 0));
    EXPECT_EQ(s.SpreadOut, True);
    // The sub now lies below the hunter, so no new spread starts when this one ends.
    pf.Ship().Top = 5400;
    // The others leave the field and wait parked; the spread ends only once torpedo 0 is out.
    int loops = 1;
    s.ShieldUp = True;
    while (s.SpreadOut != False && loops < 100) {
        HunterLoop(game);
        ++loops;
        for (int i = 1; i < 4; ++i)
            EXPECT_TRUE(pf.EMissl(i).Top >= -200 || pf.EMissl(i).Top == -400) << "loop " << loops;
    }
    // 4870 climbs 120 a tick: past -200 at the 43rd loop after the hit.
    EXPECT_EQ(loops, 1 + 43);
    EXPECT_EQ(s.SpreadPattern, 1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Docked(pf, i));
}

TEST_F(SpreadTest, ParkWrapAndEnd) {
    struct Case {
        int left, top, wantLeft, wantTop;  // torpedo 0, climbing 120
    } cases[] = {
        {3000, -80, 3000, -200},  // exactly -200: not yet gone
        {3000, -81, 3000, -400},  // past it: parked
        {7500, 1000, 7500, 880},  // exactly at the edge: stays
        {7501, 1000, -355, 880},  // past it: in at the left
        {-360, 1000, -360, 880}, {-361, 1000, 7450, 880},
    };
    for (const Case& c : cases) {
        PlayField& pf = InFlight(1, 1, 0, 0, 3000);
        s.SpreadIdx = 0;
        pf.EMissl(0).Left = c.left;
        pf.EMissl(0).Top = c.top;
        pf.EMissl(3).Top = -250;  // any torpedo above -200 is parked too
        SpreadStepE(game);
        EXPECT_EQ(pf.EMissl(0).Left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(pf.EMissl(0).Top, c.wantTop) << c.left << "," << c.top;
        EXPECT_EQ(pf.EMissl(3).Top, -400);
        EXPECT_EQ(s.SpreadOut, True);
    }
}

TEST_F(SpreadTest, StraightAndFannedAlternateAcrossLevelsAndGames) {
    // Whole spreads fired from under the sub; the pattern of each is seen in flight.
    auto spread = [&](int level) {
        PlayField& pf = StartLevel(level);
        pf.EShip().Left = 3600;
        HunterLoop(game);
        EXPECT_EQ(s.SpreadOut, True);
        // Then the sub lies below the hunter, so no new spread starts when this one ends.
        pf.Ship().Top = 5400;
        bool fanned = false;
        int guard = 0;
        do {
            HunterLoop(game);
            if (pf.EMissl(0).Left < pf.EMissl(1).Left) fanned = true;
        } while (s.SpreadOut != False && ++guard < 200);
        EXPECT_EQ(s.SpreadOut, False);
        return fanned;
    };
    s.SpreadPattern = 0;
    EXPECT_FALSE(spread(1));
    EXPECT_TRUE(spread(1));
    EXPECT_FALSE(spread(3));
    // A new game: the play field is closed and loaded again; the pattern carries over.
    game.Unload(game.playFld);
    EXPECT_TRUE(spread(1));
    EXPECT_FALSE(spread(5));
    // A spread cut short by the level's setup leaves the pattern as it was.
    PlayField& pf = StartLevel(1);
    pf.EShip().Left = 3600;
    HunterLoop(game);
    ASSERT_EQ(s.SpreadOut, True);
    s.Level = 2;
    PrepNewLevel(game);
    EXPECT_EQ(s.SpreadPattern, 1);
    EXPECT_TRUE(spread(2));
}

TEST_F(SpreadTest, SpreadIdxOutsideTheSpreadTouchesNoTorpedo) {
    PlayField& pf = InFlight(1, 1, 1, 3000, 3000);
    s.SpreadOut = False;
    s.SpreadIdx = 4;
    for (auto step : {SpreadStepA, SpreadStepB, SpreadStepC}) step(game);
    s.SpreadOut = True;
    SpreadStepE(game);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pf.EMissl(i).Top, 3000);
}

}  // namespace
}  // namespace drownlight::testing
