/*
 * Tests the joystick input: InitJoystick takes wherever the stick stands as its rest centre,
 * ReadJoystick copies the platform's axes and button word into the game's joystick record, and
 * JoystickSteering turns an offset from that centre into a heading. The fixture's Stick puts a
 * fake device on the platform, and Flags packs the JoyButton flags back into a word so buttons
 * compare as one number. Each test sets the stick before the call that should see it.
 */
#include "input/joystick.hpp"

#include "game/shield.hpp"
#include "game/sub.hpp"
#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

class JoystickTest : public GameTest {
  protected:
    void Stick(std::int32_t x, std::int32_t y, std::uint32_t buttons) {
        platform.joystickPresent = true;
        platform.joystick = {x, y, buttons};
    }
    std::uint32_t Flags() {
        std::uint32_t word = 0;
        // Only flags 0 to 15 are packed, so a read word of 0x1FFFF comes back as 0xFFFF.
        for (int i = 0; i < 16; ++i)
            if (game.joystick.JoyButton[i]) word |= 1u << i;
        return word;
    }
};

TEST_F(JoystickTest, WithoutAJoystickEverythingStaysZero) {
    Running();
    EXPECT_FALSE(InitJoystick(game.platform, game.joystick, 0));
    ReadJoystick(game.platform, game.joystick);
    const auto& j = game.joystick;
    EXPECT_EQ(j.JoyId, 0);
    EXPECT_EQ(j.JoyX, 0);
    EXPECT_EQ(j.JoyY, 0);
    EXPECT_EQ(j.JoyCenterX, 0);
    EXPECT_EQ(j.JoyCenterY, 0);
    EXPECT_EQ(Flags(), 0u);
}

TEST_F(JoystickTest, TheRestPositionIsWhereverTheStickStandsAtInit) {
    Stick(1200, -300, 0);
    EXPECT_TRUE(InitJoystick(game.platform, game.joystick, 0));
    EXPECT_EQ(game.joystick.JoyCenterX, 1200);
    EXPECT_EQ(game.joystick.JoyCenterY, -300);
    // Not found later: the rest position stays as the last find left it.
    platform.joystickPresent = false;
    EXPECT_FALSE(InitJoystick(game.platform, game.joystick, 0));
    EXPECT_EQ(game.joystick.JoyCenterX, 1200);
    // Another device number is looked for and fails here.
    Stick(5, 5, 0);
    // The failed look still records JoyId 1 but keeps the centre found on device 0.
    EXPECT_FALSE(InitJoystick(game.platform, game.joystick, 1));
    EXPECT_EQ(game.joystick.JoyId, 1);
    EXPECT_EQ(game.joystick.JoyCenterX, 1200);
}

TEST_F(JoystickTest, ButtonWordToFlags) {
    struct Case {
        std::uint32_t word, flags;
    } cases[] = {
        {0, 0},
        {5, 5},
        {1u << 15, 1u << 15},
        {1u << 16, 0},
        {0xFFFF, 0xFFFF},
        {0x1FFFF, 0xFFFF},
        {0xFFFFFFFF, 0xFFFF},
        {0x78, 0x78},
    };
    for (const Case& c : cases) {
        Stick(0, 0, c.word);
        ReadJoystick(game.platform, game.joystick);
        EXPECT_EQ(Flags(), c.flags) << c.word;
    }
}

TEST_F(JoystickTest, AFailedReadKeepsTheLastRecord) {
    Stick(100, 200, 0x9);
    ReadJoystick(game.platform, game.joystick);
    platform.joystickPresent = false;
    platform.joystick = {0, 0, 0};
    // With no device present the read changes nothing, so the axes and buttons from the earlier
    // read stay.
    ReadJoystick(game.platform, game.joystick);
    EXPECT_EQ(game.joystick.JoyX, 100);
    EXPECT_EQ(game.joystick.JoyY, 200);
    EXPECT_EQ(Flags(), 0x9u);
    EXPECT_EQ(game.joystick.RecordButtons, 0x9u);
}

TEST_F(JoystickTest, OneUnitOffRestSteersAndVerticalWins) {
    struct Case {
        std::int32_t x, y;
        int heading;
    } cases[] = {
        {1000, 1000, 0}, {999, 1000, 1}, {1001, 1000, 2}, {1000, 999, 3},
        {1000, 1001, 4}, {0, 1001, 4},   {2000, 0, 3},
    };
    // The case (0, 1001) is far left yet one unit low, and gives 4, so the vertical offset takes
    // precedence.
    for (const Case& c : cases) {
        Stick(1000, 1000, 0);
        Running();
        InitJoystick(game.platform, game.joystick, 0);
        // Heading is reset so the at-rest case shows that no steering happened.
        s.Heading = 0;
        Stick(c.x, c.y, 0);
        ReadJoystick(game.platform, game.joystick);
        JoystickSteering(game);
        EXPECT_EQ(s.Heading, c.heading) << c.x << "," << c.y;
    }
}

TEST_F(JoystickTest, TheLoadOpensTheJoystickAndTheTickReadsIt) {
    Stick(-40, 70, 0);
    PlayField& pf = Running();
    EXPECT_EQ(game.joystick.JoyCenterX, -40);
    EXPECT_EQ(game.joystick.JoyCenterY, 70);
    // The stick stays at its rest position, so only the button acts; bit 3 is button 4, which
    // raises a shield and spends one.
    platform.joystick = {-40, 70, 1u << 3};  // button 4: a shield
    s.ShieldUp = False;
    s.Shields = 3;
    Tick();
    EXPECT_EQ(s.ShieldUp, True);
    EXPECT_EQ(s.Shields, 2);
    EXPECT_EQ(s.Heading, 0);
    EXPECT_EQ(pf.ShieldsLbl().Caption, "2");
}

}  // namespace
}  // namespace drownlight::testing
