#include "game/shield.hpp"

#include "game/keydown.hpp"
#include "input/keys.hpp"
#include "tests/game/level_fixture.hpp"

namespace drownlight::testing {
namespace {

class ShieldTest : public LevelTest {
  protected:
    // The level's own shield gone, the sub coasting right at (3000, 2000).
    PlayField& ShieldDown(bool transport, int shields, bool check3 = false) {
        PlayField& pf = StartLevel(1);
        game.Options().Hyperspc().Value = transport ? 1 : 0;
        game.Options().Check3().Value = check3 ? 1 : 0;
        s.ShieldUp = False;
        s.ShieldAge = 0;
        pf.PShield().Visible = false;
        s.Shields = shields;
        s.Heading = 2;
        s.SubSpeed = 0;  // heading right, but standing
        pf.Ship().Left = 3000;
        pf.Ship().Top = 2000;
        platform.sounds.clear();
        return pf;
    }
    int Ticks(int limit) {  // shield ageing steps until it drops
        for (int n = 1; n <= limit; ++n) {
            AgeShield(game);
            if (s.ShieldUp == False) return n;
        }
        return -1;
    }
    void Buttons(std::uint32_t word) {
        platform.joystickPresent = true;
        platform.joystick = {0, 0, word};
    }
    using Sounds = std::vector<std::pair<int, int>>;
};

TEST_F(ShieldTest, ShiftInEachModeAndState) {
    struct Case {
        bool transport, shieldUp;
        int shields;
        int wantShields, wantAge, wantLeft, wantTop, wantHeading, sounds;
        bool wantUp;
    } cases[] = {
        // Raises a shield: two starts of the sound.
        {false, false, 3, 2, 3, 3000, 2000, 2, 2, true},
        // Up already: nothing at all.
        {false, true, 3, 3, 10, 3000, 2000, 2, 0, true},
        // Stock empty: only the sound.
        {false, false, 0, 0, 0, 3000, 2000, 2, 1, false},
        // Transport: the sub stops and jumps.
        {true, false, 2, 1, 0, 3751, 1476, 0, 1, false},
        {true, false, 0, 0, 0, 3000, 2000, 0, 1, false},
        // Transport mode with the shield up: the sub only stops.
        {true, true, 2, 2, 10, 3000, 2000, 0, 0, true},
    };
    for (const Case& c : cases) {
        PlayField& pf = ShieldDown(c.transport, c.shields);
        if (c.shieldUp) {
            s.ShieldUp = True;
            s.ShieldAge = 10;
            pf.PShield().Visible = true;
        }
        pf.ShieldsLbl().Caption = "?";
        platform.QueueDraw(0.5);
        platform.QueueDraw(0.25);
        ShiftPressed(game);
        const auto label = std::to_string(c.wantShields);
        EXPECT_EQ(s.Shields, c.wantShields);
        EXPECT_EQ(s.ShieldUp != False, c.wantUp);
        EXPECT_EQ(pf.PShield().Visible, c.wantUp);
        EXPECT_EQ(s.ShieldAge, c.wantAge);
        EXPECT_EQ(pf.Ship().Left, c.wantLeft);
        EXPECT_EQ(pf.Ship().Top, c.wantTop);
        EXPECT_EQ(s.Heading, c.wantHeading);
        EXPECT_EQ(platform.sounds, Sounds(c.sounds, {19, 1}));
        EXPECT_EQ(pf.ShieldsLbl().Caption, c.sounds ? label : "?");
        if (c.wantUp && !c.shieldUp) {
            EXPECT_EQ(pf.PShield().Left, 3000);
            EXPECT_EQ(pf.PShield().Top, 2000);
        }
        platform.scriptedDraws.clear();
    }
}

TEST_F(ShieldTest, ShiftThroughTheKeyHandler) {
    PlayField& pf = ShieldDown(false, 4);
    Form_KeyDown(game, 16, 0);
    EXPECT_EQ(s.ShieldUp, True);
    EXPECT_EQ(pf.ShieldsLbl().Caption, "3");
}

TEST_F(ShieldTest, LivesOfTheShieldInTicks) {
    // Raised by Shift: 58; the level's own: 61; at every speed.
    for (int mult : {1, 2}) {
        ShieldDown(false, 3);
        s.Mult = mult;
        ShiftPressed(game);
        EXPECT_EQ(Ticks(100), 58);
        StartLevel(2, mult);
        EXPECT_EQ(s.ShieldUp, True);
        EXPECT_EQ(Ticks(100), 61);
    }
}

TEST_F(ShieldTest, AgeingKeepsTheShapeOnTheSubAndHidesItAtTheEnd) {
    PlayField& pf = ShieldDown(false, 3);
    ShiftPressed(game);
    pf.Ship().Left = 5000;
    pf.Ship().Top = 700;
    AgeShield(game);
    EXPECT_EQ(pf.PShield().Left, 5000);
    EXPECT_EQ(pf.PShield().Top, 700);
    EXPECT_EQ(s.ShieldAge, 4);
    for (std::int16_t age : {std::int16_t{60}, std::int16_t{INT16_MAX}}) {
        // At its 16-bit top the age holds there, past the limit, rather than turning negative.
        s.ShieldUp = True;
        pf.PShield().Visible = true;
        s.ShieldAge = age;
        AgeShield(game);
        EXPECT_EQ(s.ShieldUp, False) << age;
        EXPECT_EQ(s.ShieldAge, 0) << age;
        EXPECT_FALSE(pf.PShield().Visible) << age;
    }
    // Down, it is left alone.
    pf.Ship().Left = 100;
    AgeShield(game);
    EXPECT_EQ(s.ShieldAge, 0);
    EXPECT_EQ(pf.PShield().Left, 5000);
}

TEST_F(ShieldTest, EachShieldButtonRaisesTheShieldInTheTick) {
    // Buttons 4 to 7 (bits 3 to 6); 1 to 3 and 8 are not shield buttons.
    struct Case {
        std::uint32_t word;
        int shields, wantShields, ticksAfter;  // ageing steps after the raising tick
    } cases[] = {
        {1u << 3, 3, 2, 57},
        {1u << 4, 3, 2, 57},
        {1u << 5, 1, 0, 57},
        {1u << 6, 3, 2, 57},
        // An empty stock still raises it, for the rest of this tick and the next.
        {1u << 3, 0, 0, 1},
        {1u << 6, 0, 0, 1},
        // Several held: one shield, the others find it up.
        {0x78, 3, 2, 57},
    };
    for (const Case& c : cases) {
        PlayField& pf = ShieldDown(false, c.shields);
        Buttons(c.word);
        Tick();
        EXPECT_EQ(s.ShieldUp, True) << c.word;
        EXPECT_EQ(s.Shields, c.wantShields) << c.word;
        EXPECT_EQ(pf.ShieldsLbl().Caption, std::to_string(c.wantShields));
        EXPECT_EQ(platform.sounds, Sounds(2, {19, 1})) << c.word;
        Buttons(0);
        EXPECT_EQ(Ticks(100), c.ticksAfter) << c.word;
    }
    for (std::uint32_t word : {1u << 0, 1u << 2, 1u << 7}) {
        ShieldDown(false, 3);
        s.Weapons = 0;  // no volley either
        Buttons(word);
        Tick();
        EXPECT_EQ(s.ShieldUp, False) << word;
        EXPECT_EQ(s.Shields, 3);
    }
}

TEST_F(ShieldTest, ShieldButtonsInTransportMode) {
    struct Case {
        std::uint32_t word;
        int shields;
        bool check3;
        int wantShields, wantLeft, wantTop, wantHeading, sounds;
    } cases[] = {
        // Two buttons, two in stock: two jumps in one tick, the second one's place kept.
        {0x18, 2, false, 0, 751, 5311, 2, 2},
        // Three buttons, two in stock: the third only sounds.
        {0x38, 2, false, 0, 751, 5311, 2, 3},
        {0x08, 2, true, 1, 3751, 1476, 0, 1},
        {0x08, 0, false, 0, 3000, 2000, 2, 1},
    };
    for (const Case& c : cases) {
        PlayField& pf = ShieldDown(true, c.shields, c.check3);
        for (double r : {0.5, 0.25, 0.1, 0.9}) platform.QueueDraw(r);
        Buttons(c.word);
        Tick();
        EXPECT_EQ(s.Shields, c.wantShields) << c.word;
        EXPECT_EQ(pf.Ship().Left, c.wantLeft) << c.word;
        EXPECT_EQ(pf.Ship().Top, c.wantTop) << c.word;
        EXPECT_EQ(s.Heading, c.wantHeading) << c.word;
        EXPECT_EQ(s.ShieldUp, False);
        EXPECT_EQ(platform.sounds, Sounds(c.sounds, {19, 1})) << c.word;
        EXPECT_EQ(pf.ShieldsLbl().Caption, std::to_string(c.wantShields));
        platform.scriptedDraws.clear();
    }
}

TEST_F(ShieldTest, ShieldButtonWhileUpOnlyStopsTheSubWithTheOption) {
    for (bool check3 : {false, true}) {
        PlayField& pf = ShieldDown(false, 3, check3);
        s.ShieldUp = True;
        s.ShieldAge = 10;
        pf.ShieldsLbl().Caption = "?";
        Buttons(1u << 4);
        Tick();
        EXPECT_EQ(s.Shields, 3);
        EXPECT_EQ(s.ShieldAge, 11);
        EXPECT_EQ(s.Heading, check3 ? 0 : 2);
        EXPECT_TRUE(platform.sounds.empty());
        EXPECT_EQ(pf.ShieldsLbl().Caption, "3");
    }
}

TEST_F(ShieldTest, WithTheShieldUpNothingCostsTheSub) {
    PlayField& pf = ShieldDown(false, 3);
    ShiftPressed(game);
    const int lives = s.Lives;
    // A mine, the hunter and a spread torpedo all on the sub.
    pf.Aster1(0).Left = 3000;
    pf.Aster1(0).Top = 2000;
    pf.EShip().Left = 3000;
    pf.EShip().Top = 2100;
    s.SpreadOut = True;
    pf.EMissl(0).Left = 3000;
    pf.EMissl(0).Top = 2120;
    Tick();
    EXPECT_EQ(s.Lives, lives);
    EXPECT_EQ(s.ShieldUp, True);
}

}  // namespace
}  // namespace drownlight::testing
