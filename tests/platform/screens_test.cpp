// The window layer's rules for screens: a use loads, a load starts from the design state, and an
// unload stops the timer but leaves the state record alone.
#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

class ScreensTest : public GameTest {};

TEST_F(ScreensTest, AnyUseLoadsHiddenAndRunsTheLoadOnce) {
    EXPECT_FALSE(game.playFld.Loaded);
    PlayField& pf = game.PlayFld();
    EXPECT_TRUE(pf.Loaded);
    EXPECT_FALSE(pf.Visible);
    EXPECT_EQ(s.Level, 1);  // its load set up level 1
    // The load read a check box, which loaded the options screen, hidden, in turn.
    EXPECT_TRUE(game.options.Loaded);
    EXPECT_FALSE(game.options.Visible);
    s.Level = 7;
    game.PlayFld();  // already loaded: no second load
    EXPECT_EQ(s.Level, 7);
}

TEST_F(ScreensTest, ReloadStartsFromTheDesignStateAndKeepsTheRecord) {
    PlayField& pf = Running();
    pf.Ship().Left = 123;
    pf.Gover().Caption = "changed";
    s.TopScore = 4000;
    game.Unload(pf);
    EXPECT_FALSE(pf.Loaded);
    EXPECT_EQ(program.TimerInterval(), 0);
    EXPECT_TRUE(pf.Elements.empty());
    game.PlayFld();
    EXPECT_EQ(pf.Ship().Left, 3600);
    EXPECT_EQ(pf.Gover().Caption, "GAME  OVER");
    EXPECT_EQ(pf.TimerInterval, 0);
    EXPECT_EQ(s.TopScore, 4000);
    EXPECT_EQ(pf.TopScoreLbl().Caption, "4000");
}

TEST_F(ScreensTest, PlayFieldStackingFromTheSubUpToThePlayModeLabel) {
    const PlayField& pf = game.PlayFld();
    const auto index = [&](const char* name) {
        for (std::size_t i = 0; i < pf.Elements.size(); ++i)
            if (pf.Elements[i].Name == name) return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(pf.Elements.size(), 60u);  // 36 sprites, 2 shapes, 22 labels
    EXPECT_EQ(index("Ship"), 0);
    EXPECT_EQ(index("PlayMode"), 59);
    // Top-down order of a few neighbours: an exploding mine over its mine, the shield and the
    // treasure over the sub, the messages over the mines.
    EXPECT_GT(index("Aster2(3)"), index("Aster1(3)"));
    EXPECT_GT(index("PShield"), index("Ship"));
    EXPECT_GT(index("TWatt"), index("EShip"));
    EXPECT_GT(index("Gover"), index("Aster1(12)"));
    EXPECT_LT(index("EMissl(0)"), index("PShield"));
    EXPECT_GT(index("EMissl(3)"), index("WeapLbl"));
}

}  // namespace
}  // namespace drownlight::testing
