/*
 * Drives the treasure section of a running level on a recording platform and checks the results.
 * Random draws are queued ahead with QueueDraw, played sounds are kept as (number, mode) pairs,
 * waits advance platform.clock, and onPump runs at each event pump. Most tests call
 * TreasureSection alone so no other section moves the sub or the mines; two drive whole ticks
 * through Tick or Timer1_Timer. The cases cover when the treasure is placed and shown, its drift
 * and wrap, the pickup box and its reward, the 16-bit limits, and how a level ends.
 */
#include "game/treasure.hpp"

#include <tuple>

#include "game/levels.hpp"
#include "input/keys.hpp"
#include "tests/game/level_fixture.hpp"
#include "tests/game/recording.hpp"

namespace drownlight::testing {
namespace {

class TreasureTest : public BasicLevelTest<RecordingPlatform> {
  protected:
    using Sounds = std::vector<std::pair<int, int>>;

    // Clears the sounds the level start made, so each test's sound checks see only what the
    // section under test played.
    PlayField& StartLevel(int level, int mult = 1) {
        PlayField& pf = BasicLevelTest::StartLevel(level, mult);
        platform.sounds.clear();
        return pf;
    }

    // A treasure out and standing still (drift values 75), its drift kept for now, the sub at
    // (3000, 2000) with its shield down.
    PlayField& TreasureOut(int left, int top) {
        // The clock of 500 is past every due tick, so no new placement interferes. Drift age 5 is
        // clear of the redraw ages 0 and 31, so the section keeps the set drift of 75, which is a
        // step of zero.
        PlayField& pf = StartLevel(1);
        s.ShieldUp = False;
        pf.Ship().Left = 3000;
        pf.Ship().Top = 2000;
        s.TreasureClock = 500;
        s.TreasureDriftAge = 5;
        s.TreasureDriftX = 75;
        s.TreasureDriftY = 75;
        pf.TWatt().Left = left;
        pf.TWatt().Top = top;
        pf.TWatt().Visible = true;
        return pf;
    }
};

// The due tick is 90 plus 12 per level: level 1 gives 102, level 2 gives 114 and level 12 gives
// 234.
TEST_F(TreasureTest, PlacedAtItsDueTickAndShownAtTheNext) {
    struct Case {
        int level, due;
    } cases[] = {{1, 102}, {2, 114}, {12, 234}};
    for (const Case& c : cases) {
        PlayField& pf = StartLevel(c.level);
        // Placement (3801, 3001), then the drift (91, 31): +16 and -44.
        for (double r : {0.5, 0.5, 0.6, 0.2}) platform.QueueDraw(r);
        int placedAt = 0, shownAt = 0;
        // One tick past the due tick, so the tick where the treasure is shown is also checked.
        for (int tick = 1; tick <= c.due + 1; ++tick) {
            TreasureSection(game);
            // The placement is found by its sound, because the treasure is still hidden on that
            // tick.
            if (!platform.sounds.empty() && placedAt == 0) {
                placedAt = tick;
                EXPECT_EQ(platform.sounds, Sounds({{16, 1}}));
                EXPECT_FALSE(pf.TWatt().Visible);
                EXPECT_EQ(pf.TWatt().Left, 3801);
                EXPECT_EQ(pf.TWatt().Top, 3001);
            }
            if (pf.TWatt().Visible && shownAt == 0) shownAt = tick;
        }
        EXPECT_EQ(placedAt, c.due) << "level " << c.level;
        EXPECT_EQ(shownAt, c.due + 1) << "level " << c.level;
        // 3801 + (91 - 75) = 3817 and 3001 + (31 - 75) = 2957: the showing tick draws the drift
        // and moves by it at once.
        EXPECT_EQ(pf.TWatt().Left, 3817);
        EXPECT_EQ(pf.TWatt().Top, 2957);
        EXPECT_EQ(s.TreasureDriftAge, 1);
        // Placement and drift used all four queued draws.
        EXPECT_TRUE(platform.scriptedDraws.empty());
        EXPECT_EQ(platform.sounds.size(), 1u);
    }
}

TEST_F(TreasureTest, WholeTicksPlaceItAtTickOneHundredAndTwo) {
    PlayField& pf = StartLevel(1);
    for (int tick = 1; tick <= 101; ++tick) {
        s.ShieldAge = 0;  // nothing may cost the sub meanwhile
        Tick();
    }
    EXPECT_EQ(s.TreasureClock, 101);
    EXPECT_TRUE(platform.sounds.empty());
    Tick();
    EXPECT_EQ(platform.sounds, Sounds({{16, 1}}));
    EXPECT_FALSE(pf.TWatt().Visible);
    Tick();
    EXPECT_TRUE(pf.TWatt().Visible);
}

// Across, a left edge from -340 to 7480 is left as it is; a value past 7480 becomes -335, and one
// below -340 becomes 7430. Down, the range is -350 to 5480; past it the top becomes -345, and
// below it 5430. The wrap test looks at the position after the drift is added: in the last case,
// -300 + (1 - 75) = -374 wraps on both axes.
TEST_F(TreasureTest, DriftWrapsEachTestOnTheLast) {
    struct Case {
        int left, top, dx, dy, wantLeft, wantTop;
    } cases[] = {
        {7480, 1000, 75, 75, 7480, 1000},   {7481, 1000, 75, 75, -335, 1000},
        {7600, 6000, 75, 75, -335, -345},  // placed beyond both bounds
        {-340, 1000, 75, 75, -340, 1000},   {-341, 1000, 75, 75, 7430, 1000},
        {1000, -350, 75, 75, 1000, -350},   {1000, -351, 75, 75, 1000, 5430},
        {1000, 5480, 75, 75, 1000, 5480},   {1000, 5481, 75, 75, 1000, -345},
        {7470, 5470, 150, 150, -335, -345}, {-300, -300, 1, 1, 7430, 5430},
    };
    for (const Case& c : cases) {
        PlayField& pf = TreasureOut(c.left, c.top);
        // A raised shield keeps a pickup out of the drift checks.
        s.ShieldUp = True;
        s.TreasureDriftX = c.dx;
        s.TreasureDriftY = static_cast<std::int16_t>(c.dy);
        TreasureSection(game);
        EXPECT_EQ(pf.TWatt().Left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(pf.TWatt().Top, c.wantTop) << c.left << "," << c.top;
    }
    // At the fastest speed the drift doubles.
    PlayField& pf = TreasureOut(1000, 1000);
    s.ShieldUp = True;
    // The step is (drift - 75) x Mult: 1000 + 75 x 2 = 1150 and 1000 - 74 x 2 = 852.
    s.Mult = 2;
    s.TreasureDriftX = 150;
    s.TreasureDriftY = 1;
    TreasureSection(game);
    EXPECT_EQ(pf.TWatt().Left, 1150);
    EXPECT_EQ(pf.TWatt().Top, 852);
}

// A new drift is drawn only at ages 0 and 31. Drawing it also shows the treasure and sets the age
// to 1; any other age just counts up by one.
TEST_F(TreasureTest, DriftIsDrawnAnewEveryThirtyOneTicks) {
    struct Case {
        int age;
        bool draws;
        int wantAge;
    } cases[] = {{0, true, 1}, {1, false, 2}, {30, false, 31}, {31, true, 1}};
    for (const Case& c : cases) {
        PlayField& pf = TreasureOut(1000, 1000);
        s.ShieldUp = True;
        pf.TWatt().Visible = false;
        s.TreasureDriftAge = static_cast<std::int16_t>(c.age);
        platform.QueueDraw(0.0);    // 1: -74
        platform.QueueDraw(0.999);  // 150: +75
        TreasureSection(game);
        EXPECT_EQ(pf.TWatt().Visible, c.draws) << "age " << c.age;
        EXPECT_EQ(s.TreasureDriftAge, c.wantAge) << "age " << c.age;
        EXPECT_EQ(pf.TWatt().Left, c.draws ? 926 : 1000) << "age " << c.age;
        EXPECT_EQ(pf.TWatt().Top, c.draws ? 1075 : 1000) << "age " << c.age;
        // Drops the draws that unused cases left in the queue, so they do not leak into the next
        // case.
        platform.scriptedDraws.clear();
    }
}

// With the sub at (3000, 2000), the treasure is taken when its left is from 224 before the sub's
// to 439 past it and its top from 199 above to 499 below. A raised shield stops the pickup; a
// hidden treasure does not.
TEST_F(TreasureTest, PickupBox) {
    struct Case {
        int dLeft, dTop;
        bool shieldUp, visible, taken;
    } cases[] = {
        {0, 0, false, true, true},     {-224, 0, false, true, true}, {-225, 0, false, true, false},
        {439, 0, false, true, true},   {440, 0, false, true, false}, {0, -199, false, true, true},
        {0, -200, false, true, false}, {0, 499, false, true, true},  {0, 500, false, true, false},
        {0, 0, true, true, false},     {0, 0, false, false, true},  // not yet shown, still taken
    };
    for (const Case& c : cases) {
        PlayField& pf = TreasureOut(3000 + c.dLeft, 2000 + c.dTop);
        s.ShieldUp = c.shieldUp ? True : False;
        pf.TWatt().Visible = c.visible;
        s.TreasuresNeeded = 4;
        TreasureSection(game);
        EXPECT_EQ(s.TreasuresGot, c.taken ? 1 : 0) << c.dLeft << "," << c.dTop;
        EXPECT_EQ(platform.sounds, c.taken ? Sounds({{17, 1}}) : Sounds()) << c.dLeft;
    }
}

// The bonus is 20 torpedoes, given only below 80, so 79 becomes 99 and 80 stays. With Check1 set
// it is 30, given only below 171. The score gains 80 per level: 80 on level 1, 960 on level 12.
TEST_F(TreasureTest, CollectionScoresRechargesAndStartsTheNextWait) {
    struct Case {
        int level, cheat, weapons, wantWeapons;
        std::int32_t score, top, wantScore, wantTop;
    } cases[] = {
        {1, 0, 79, 99, 0, 0, 80, 80},
        {1, 0, 80, 80, 0, 500, 80, 500},
        {1, 0, 0, 20, 4990, 5000, 5070, 5070},
        {1, 1, 170, 200, 0, 0, 80, 80},
        {1, 1, 171, 171, 0, 0, 80, 80},
        {1, 1, 99, 129, 0, 0, 80, 80},
        {12, 0, 50, 70, 1000, 1000, 1960, 1960},
        // The score stops at its limit, as it does for a mine.
        {12, 0, 50, 70, 2147483000, 2147483000, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        PlayField& pf = TreasureOut(3000, 2000);
        s.Level = c.level;
        game.Options().Check1().Value = c.cheat;
        s.Weapons = static_cast<std::int16_t>(c.weapons);
        pf.WeapLbl().Caption = "?";
        s.Score = c.score;
        s.TopScore = c.top;
        s.TreasuresGot = 1;
        s.TreasuresNeeded = 4;
        // The new place is the whole part of draw x 7600, plus 1, across, and likewise with 6000
        // down: 0.25 gives 1901 and 0.75 gives 4501.
        platform.QueueDraw(0.25);
        platform.QueueDraw(0.75);
        TreasureSection(game);
        EXPECT_EQ(s.Weapons, c.wantWeapons) << c.cheat << " " << c.weapons;
        EXPECT_EQ(pf.WeapLbl().Caption,
                  c.weapons == c.wantWeapons ? "?" : std::to_string(c.wantWeapons));
        EXPECT_EQ(s.Score, c.wantScore);
        EXPECT_EQ(s.TopScore, c.wantTop);
        EXPECT_EQ(pf.ScoreLbl().Caption, std::to_string(c.wantScore));
        EXPECT_EQ(pf.TopScoreLbl().Caption, std::to_string(c.wantTop));
        EXPECT_EQ(s.TreasuresGot, 2);
        EXPECT_EQ(pf.ModusLbl().Caption, "2");
        // The next one waits hidden, placed anew; its drift age is left as it was.
        EXPECT_EQ(s.TreasureClock, 0);
        EXPECT_FALSE(pf.TWatt().Visible);
        EXPECT_EQ(pf.TWatt().Left, 1901);
        EXPECT_EQ(pf.TWatt().Top, 4501);
        EXPECT_EQ(s.TreasureDriftAge, 6);
        EXPECT_EQ(s.Level, c.level);
    }
}

TEST_F(TreasureTest, ALaterTreasureDriftsUnseenUntilItsDriftRunsOut) {
    PlayField& pf = TreasureOut(3000, 2000);
    s.TreasuresNeeded = 4;
    s.TreasureDriftAge = 20;
    // The age starts at 20 so that the next redraw age of 31 falls soon after the next placement.
    TreasureSection(game);  // taken: age 21
    ASSERT_EQ(s.TreasuresGot, 1);
    s.ShieldUp = True;
    int shownAt = 0;
    // The loop stops at the first tick the treasure is shown, or after 122 ticks.
    for (int tick = 1; tick <= 102 + 20 && shownAt == 0; ++tick) {
        TreasureSection(game);
        if (pf.TWatt().Visible) shownAt = tick;
    }
    // Out from tick 103; the drift runs out after ages 21 to 31 (ten ticks out).
    EXPECT_EQ(shownAt, 103 + 10);
}

TEST_F(TreasureTest, AKeyQueuedDuringTheTickIsTakenAtTheCollectionSound) {
    PlayField& pf = TreasureOut(3000, 2000);
    s.Weapons = 79;
    s.TreasuresNeeded = 4;
    // Armed keys arrive at the next event pump, which is the collection sound inside the section.
    platform.QueueKey(keys::Space);
    platform.ArmQueuedKeys();
    TreasureSection(game);
    // The volley took one unit before the bonus was given.
    EXPECT_EQ(s.Weapons, 98);
    EXPECT_TRUE(pf.PF1WB().Visible);
}

// A treasure's place is a whole twip from 1 to 7600 across and 1 to 6000 down: pinned at both
// ends by draws near 0 and near 1, and at the first step up from 1.
TEST_F(TreasureTest, PlacementCoversOneTo7600AcrossAndOneTo6000Down) {
    PlayField& pf = StartLevel(1);
    struct Case {
        double across, down;
        int left, top;
    } cases[] = {
        {0.0, 0.0, 1, 1},
        {0.0001, 0.0001, 1, 1},
        {1.0 / 7600 + 1e-9, 1.0 / 6000 + 1e-9, 2, 2},  // the first draws that move one twip on
        {0.5, 0.5, 3801, 3001},
        {0.9999999, 0.9999999, 7600, 6000},  // the last draws below 1
        {1.0 - 1.0 / 7600 - 1e-9, 1.0 - 1.0 / 6000 - 1e-9, 7599, 5999},
    };
    for (const Case& c : cases) {
        // Each case uses one draw across and one down. Case 3: (1/7600 + 1e-9) x 7600 is just over
        // 1, so its whole part is 1 and the left is 2.
        platform.QueueDraw(c.across);
        platform.QueueDraw(c.down);
        TWattCoords(game);
        EXPECT_EQ(pf.TWatt().Left, c.left) << c.across;
        EXPECT_EQ(pf.TWatt().Top, c.top) << c.down;
    }
}

// The clock stops at 32767 and does not wrap. A clock past the due tick places nothing, so no
// sound is played. A drift of 80 moves the treasure 5 per section: 1000 + 3 x 5 = 1015.
TEST_F(TreasureTest, TheClockHoldsAtItsLargestValueAndTheTreasureKeepsComing) {
    PlayField& pf = TreasureOut(1000, 1000);
    s.ShieldUp = True;
    s.TreasureClock = 32766;
    s.TreasureDriftX = 80;
    for (int i = 0; i < 3; ++i) TreasureSection(game);
    EXPECT_EQ(s.TreasureClock, 32767);
    EXPECT_EQ(pf.TWatt().Left, 1015);
    EXPECT_TRUE(platform.sounds.empty());
    s.ShieldUp = False;
    pf.TWatt().Left = 3000;
    pf.TWatt().Top = 2000;
    s.TreasuresNeeded = 4;
    TreasureSection(game);
    EXPECT_EQ(s.TreasuresGot, 1);
    EXPECT_EQ(s.TreasureClock, 0);
}

// A treasure count at its 16-bit top holds there, so the quota still counts as met.
TEST_F(TreasureTest, TheCountHoldsAtItsLargestValueAndTheLevelStillEnds) {
    TreasureOut(3000, 2000);
    // One more pickup would go past 32767; the count holds there and still meets the quota of 4.
    s.TreasuresGot = 32767;
    s.TreasuresNeeded = 4;
    TreasureSection(game);
    EXPECT_EQ(s.Level, 2);
    EXPECT_EQ(s.TreasuresGot, 0);  // the new level's count
}

// What the screen shows at each event pump of the sequence, and when.
struct Seen {
    // The platform clock at the pump, whether NextLbl and YouWin are shown, and the level in play.
    std::int64_t clock;
    bool next, youWin;
    int level;
    // Defaulted so that whole sequences can be compared with EXPECT_EQ.
    friend bool operator==(const Seen&, const Seen&) = default;
};
// Lets gtest print a Seen when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << s.clock << ", " << s.next << ", " << s.youWin << ", " << s.level << "}";
}

TEST_F(TreasureTest, LastTreasureOfALevelLeadsToTheNext) {
    for (int level : {1, 11}) {
        PlayField& pf = TreasureOut(3000, 2000);
        s.Level = level;
        // One short of the quota, so this pickup ends the level.
        s.TreasuresGot = static_cast<std::int16_t>(s.TreasuresNeeded - 1);
        // Emptied so that only the pointer move made at the level end is recorded.
        platform.pointer.clear();
        std::vector<Seen> seen;
        platform.onPump = [&] {
            seen.push_back({platform.clock, pf.NextLbl().Visible, pf.YouWin().Visible, s.Level});
        };
        const std::int64_t t = platform.clock;
        TreasureSection(game);
        // The lambda holds references to this case's seen and pf; it is cleared before they go out
        // of scope.
        platform.onPump = nullptr;
        // The collection's sound, the level end's two pumps, then each chime's pump with the
        // message up; the chimes (906 ms each) hold the tick.
        const std::vector<Seen> want = {
            {t, false, false, level},           {t, false, false, level},
            {t + 201, false, false, level},     {t + 302, true, false, level + 1},
            {t + 1259, true, false, level + 1},
        };
        EXPECT_EQ(seen, want) << "level " << level;
        EXPECT_EQ(platform.sounds, Sounds({{17, 1}, {16, 0}, {16, 0}}));
        EXPECT_EQ(platform.clock, t + 3166);
        EXPECT_EQ(pf.NextLbl().Caption, "All Treasures Collected!");
        EXPECT_EQ(pf.NextLbl().Left, 450);
        EXPECT_EQ(pf.NextLbl().Width, 6650);
        EXPECT_FALSE(pf.NextLbl().Visible);
        // The new level is set up and the pointer parked beside the field.
        EXPECT_EQ(s.Level, level + 1);
        EXPECT_EQ(pf.ZoneLbl().Caption, std::to_string(level + 1));
        EXPECT_EQ(s.TreasuresGot, 0);
        // The next level's quota: 5 for level 2, 15 for level 12.
        EXPECT_EQ(s.TreasuresNeeded, level == 1 ? 5 : 15);
        EXPECT_EQ(platform.pointer, (std::vector<std::pair<int, int>>{{7800, 5200}}));
        EXPECT_EQ(s.GameOver, False);
    }
}

TEST_F(TreasureTest, LastTreasureOfLevelTwelveCompletesTheMission) {
    PlayField& pf = TreasureOut(3000, 2000);
    s.Level = 12;
    s.TreasuresNeeded = 15;
    s.TreasuresGot = 14;
    std::vector<Seen> seen;
    platform.onPump = [&] {
        seen.push_back({platform.clock, pf.NextLbl().Visible, pf.YouWin().Visible, s.Level});
    };
    const std::int64_t t = platform.clock;
    TreasureSection(game);
    platform.onPump = nullptr;
    // Unlike a normal level end, YouWin comes up at t + 201 together with the level count of 13.
    // The rest of the 3001 ms wait holds the tick, and no chime is played.
    const std::vector<Seen> want = {
        {t, false, false, 12},      {t, false, false, 12},       {t + 201, false, false, 12},
        {t + 201, false, true, 13}, {t + 3202, false, true, 13},
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(platform.sounds, Sounds({{17, 1}}));
    EXPECT_EQ(s.Score, 960);
    EXPECT_EQ(pf.YouWin().Caption, "Mission Complete!");
    EXPECT_EQ(pf.YouWin().Left, 1450);
    EXPECT_EQ(pf.YouWin().Width, 4940);
    EXPECT_FALSE(pf.YouWin().Visible);
    EXPECT_EQ(s.GameOver, True);
    EXPECT_TRUE(platform.pointer.empty());
    // The next tick closes the play field and brings back the title; the options stay loaded.
    platform.clock += 39;
    Timer1_Timer(game);
    EXPECT_TRUE(game.univTS.Visible);
    EXPECT_TRUE(game.options.Loaded);
    EXPECT_FALSE(game.options.Visible);
}

}  // namespace
}  // namespace drownlight::testing
