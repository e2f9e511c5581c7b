#include "game/sub.hpp"

#include "game/keydown.hpp"
#include "input/keys.hpp"
#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

class SubTest : public GameTest {
  protected:
    PlayField& pf = Running();

    void Place(int left, int top) {
        pf.Ship().Left = left;
        pf.Ship().Top = top;
    }
};

// One press of an arrow key on level 1, then coasting to a halt: count the moves and the
// distance, and check each move is the step before it less the loss.
TEST_F(SubTest, CoastingFiguresForEachAccelAndMult) {
    struct Case {
        int accel, mult, moves, distance;
    } cases[] = {
        {2, 1, 17, 1122},
        {1, 1, 33, 2178},
        {2, 2, 17, 2244},  // the fastest speed: same moves, twice the way
        {1, 2, 33, 4356},
    };
    for (const Case& c : cases) {
        s.Level = 1;
        s.SubBaseSpeed = 130;
        s.Accel = static_cast<std::int16_t>(c.accel);
        s.Mult = c.mult;
        Place(100, 2400);
        Form_KeyDown(game, keys::Right, 0);
        ASSERT_EQ(s.SubSpeed, 130 * c.mult);
        int moves = 0;
        int expectedStep = 130 * c.mult;
        for (int t = 0; t < 60; ++t) {
            const int before = pf.Ship().Left;
            MoveSub(game);
            const int step = pf.Ship().Left - before;
            if (step == 0) continue;
            EXPECT_EQ(step, expectedStep) << "move " << moves + 1;
            expectedStep -= 4 * c.accel * c.mult;
            ++moves;
        }
        EXPECT_EQ(moves, c.moves) << "accel " << c.accel << " mult " << c.mult;
        EXPECT_EQ(pf.Ship().Left - 100, c.distance) << "accel " << c.accel << " mult " << c.mult;
        // Halted, but still heading right with its heading picture.
        EXPECT_EQ(s.SubSpeed, 0);
        EXPECT_EQ(s.Heading, 2);
        EXPECT_EQ(pf.Ship().Picture, pictures::SubRight);
    }
}

TEST_F(SubTest, StepLossStopsBelowTwo) {
    s.Accel = 2;
    s.Mult = 1;
    s.Heading = 2;
    struct Case {
        int speed, moved, after;
    } cases[] = {{10, 10, 2}, {2, 2, 0}, {9, 9, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        Place(1000, 2400);
        s.SubSpeed = static_cast<std::int16_t>(c.speed);
        MoveSub(game);
        EXPECT_EQ(pf.Ship().Left - 1000, c.moved) << c.speed;
        EXPECT_EQ(s.SubSpeed, c.after) << c.speed;
    }
}

TEST_F(SubTest, StandingStillKeepsTheStep) {
    s.Heading = 0;
    s.SubSpeed = 77;
    s.Accel = 2;
    s.Mult = 1;
    Place(1000, 2000);
    for (int i = 0; i < 20; ++i) MoveSub(game);
    EXPECT_EQ(s.SubSpeed, 77);
    EXPECT_EQ(pf.Ship().Left, 1000);
    EXPECT_EQ(pf.Ship().Top, 2000);
}

// Only the edge ahead is tested, strictly, and the sub lands exactly on the opposite bound.
TEST_F(SubTest, WrapAtExactlyAndOnePast) {
    s.Accel = 2;
    s.Mult = 1;
    struct Case {
        int heading, left, top, speed, wantLeft, wantTop;
    } cases[] = {
        {1, 100, 1000, 460, -360, 1000},   // exactly -360: stays
        {1, 100, 1000, 470, 7500, 1000},   // -370: wraps
        {2, 7040, 1000, 460, 7500, 1000},  // exactly 7500: stays
        {2, 7041, 1000, 460, -360, 1000},  // one past
        {3, 1000, 100, 470, 1000, -370},   // exactly -370: stays
        {3, 1000, 100, 471, 1000, 5500},   // one past
        {4, 1000, 5040, 460, 1000, 5500},  // exactly 5500: stays
        {4, 1000, 5041, 460, 1000, -370},  // one past
        {1, 3000, 5800, 100, 2900, 5800},  // below the field: moving sideways leaves it there
        {4, 3000, 5800, 0, 3000, -370},    // heading down from there wraps at once
    };
    for (const Case& c : cases) {
        Place(c.left, c.top);
        s.Heading = static_cast<std::int16_t>(c.heading);
        s.SubSpeed = static_cast<std::int16_t>(c.speed);
        MoveSub(game);
        EXPECT_EQ(pf.Ship().Left, c.wantLeft) << "heading " << c.heading << " from " << c.left;
        EXPECT_EQ(pf.Ship().Top, c.wantTop) << "heading " << c.heading << " from " << c.top;
    }
}

TEST_F(SubTest, ArrowKeysSetPictureHeadingAndFullStep) {
    s.SubBaseSpeed = 185;
    struct Case {
        int key, heading, picture;
    } cases[] = {{keys::Left, 1, 3}, {keys::Right, 2, 4}, {keys::Up, 3, 10}, {keys::Down, 4, 2}};
    for (int mult : {1, 2}) {
        s.Mult = mult;
        for (const Case& c : cases) {
            s.SubSpeed = 0;
            Form_KeyDown(game, static_cast<std::int16_t>(c.key), 0);
            EXPECT_EQ(s.Heading, c.heading);
            EXPECT_EQ(pf.Ship().Picture, c.picture);
            EXPECT_EQ(s.SubSpeed, 185 * mult);
        }
    }
}

TEST_F(SubTest, StickOffRestSteersLastTestWins) {
    s.SubBaseSpeed = 130;
    s.Mult = 1;
    game.joystick.JoyCenterX = 1000;
    game.joystick.JoyCenterY = 2000;
    struct Case {
        int x, y, heading, picture;
    } cases[] = {
        {999, 2000, 1, 3},                                       // a single unit left
        {1001, 2000, 2, 4},                                      // right
        {1000, 1999, 3, 10}, {1000, 2001, 4, 2}, {0, 0, 3, 10},  // up and to the left: up wins
        {5000, 9000, 4, 2},                                      // down and to the right: down wins
        {1000, 2000, 0, 5},                                      // at rest: nothing changes
    };
    for (const Case& c : cases) {
        s.Heading = 0;
        s.SubSpeed = 3;
        pf.Ship().Picture = pictures::SubAtRest;
        game.joystick.JoyX = c.x;
        game.joystick.JoyY = c.y;
        JoystickSteering(game);
        EXPECT_EQ(s.Heading, c.heading) << c.x << "," << c.y;
        EXPECT_EQ(pf.Ship().Picture, c.picture) << c.x << "," << c.y;
        EXPECT_EQ(s.SubSpeed, c.heading == 0 ? 3 : 130) << c.x << "," << c.y;
    }
}

// The step is a 16-bit value: a full step or a loss beyond it is held at its limits.
TEST_F(SubTest, StepStaysInsideSixteenBits) {
    s.SubBaseSpeed = 40000;
    s.Mult = 2;
    Form_KeyDown(game, keys::Left, 0);
    EXPECT_EQ(s.SubSpeed, 32767);
    s.Accel = -30000;  // no such setting, but it must not wrap the step negative
    MoveSub(game);
    EXPECT_EQ(s.SubSpeed, 32767);
}

}  // namespace
}  // namespace drownlight::testing
