// The window layer's rules for screens: a use loads, a load starts from the design state, and an
// unload stops the timer but leaves the state record alone.
#include "app/scenario.hpp"
#include "input/keys.hpp"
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
    game.PlayFld();
    EXPECT_EQ(pf.Ship().Left, 3600);
    EXPECT_EQ(pf.Gover().Caption, "GAME  OVER");
    EXPECT_EQ(pf.TimerInterval, 0);
    EXPECT_EQ(s.TopScore, 4000);
    EXPECT_EQ(pf.TopScoreLbl().Caption, "4000");
}

// An unloaded screen's elements are kept but count as absent: printing one gives null, and the
// next use brings them back in their design state.
TEST(ScreensRunnerTest, AnUnloadedScreensElementsPrintAsNull) {
    ScenarioRunner r;
    r.Start();
    r.Set("Ship.Left", 123);
    EXPECT_EQ(r.Print({"Ship.Left"}), R"({"Ship.Left": 123})");
    r.game.Unload(r.game.playFld);
    EXPECT_EQ(r.Print({"Ship.Left", "Gover.Caption"}),
              R"({"Ship.Left": null, "Gover.Caption": null})");
    r.Set("Gover.Visible", 0);  // a use: loads the play field again
    EXPECT_EQ(r.Print({"Ship.Left"}), R"({"Ship.Left": 3600})");
}

// A handler may hold an element across a pump, and a key handled there may unload the screen
// and a later use reload it: the held reference still names the screen's element, and writing
// through it is a write to the reloaded screen (under AddressSanitizer: no use after free).
TEST_F(ScreensTest, AnElementHeldAcrossAnUnloadAndReloadStaysTheScreensOwn) {
    Running();
    Element& bar = game.Options().GReady();
    bar.Width = 1500;
    WithQueuedKeys({keys::Escape}, [&] { game.PumpEvents(); });  // Escape unloads the options
    EXPECT_FALSE(game.options.Loaded);
    OptionsScreen& o = game.Options();  // any use reloads it in its design state
    EXPECT_TRUE(o.Loaded);
    EXPECT_EQ(&o.GReady(), &bar);
    EXPECT_EQ(bar.Width, 2355);
    EXPECT_FALSE(bar.Visible);
    bar.Width = 750;
    EXPECT_EQ(o.GReady().Width, 750);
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
