#include <unistd.h>

#include <filesystem>

#include "game/keydown.hpp"
#include "game/losses.hpp"
#include "input/keys.hpp"
#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

namespace fs = std::filesystem;

// Whole games from the title screen on, in a folder of their own (Start writes CFG.INI).
class HudTest : public GameTest {
  protected:
    fs::path home = fs::current_path();
    fs::path folder = fs::temp_directory_path() / ("drownlight-hud-" + std::to_string(::getpid()));

    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
    }
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(folder);
    }

    // From the title screen through the options screen's Start, with the given play options
    // ticked.
    PlayField& NewGame(std::initializer_list<const char*> options = {}) {
        if (!game.univTS.Loaded) program.Start();
        platform.Click(game.univTS, TitleScreen::ids().Begin);
        for (const char* name : options)
            platform.Click(game.options, ElementIndex(game.options, name));
        platform.Click(game.options, OptionsScreen::ids().OKBtn);
        return game.playFld;
    }

    void ExpectLabels(std::vector<std::pair<Element&, const char*>> want) {
        for (auto& [label, caption] : want) EXPECT_EQ(label.Caption, caption) << label.Name;
    }
};

TEST_F(HudTest, ANewGameShowsItsNumbers) {
    PlayField& pf = NewGame();
    ASSERT_TRUE(pf.Visible);
    ExpectLabels({{pf.ScoreLbl(), "0"},
                  {pf.TopScoreLbl(), "0"},
                  {pf.ZoneLbl(), "1"},
                  {pf.LivesLbl(), "5"},
                  {pf.ShieldsLbl(), "4"},
                  {pf.WeapLbl(), "99"},
                  {pf.ModusLbl(), "0"},
                  {pf.ModNLbl(), "4"},
                  {pf.LShields(), "Shields"},
                  {pf.PlayMode(), "ARCADE Mode"}});
    for (Element* message : {&pf.Gover(), &pf.PauseTL(), &pf.NextLbl(), &pf.YouWin()})
        EXPECT_FALSE(message->Visible) << message->Name;
}

TEST_F(HudTest, CheatModeAndTransport) {
    PlayField& pf = NewGame({"Check1", "Hyperspc"});
    ExpectLabels({{pf.LivesLbl(), "10"},
                  {pf.WeapLbl(), "200"},
                  {pf.LShields(), "Transport"},
                  {pf.PlayMode(), "CHEAT Mode"}});
}

// The best score lasts for the run of the program; each game's score starts again at 0.
TEST_F(HudTest, BestScoreCarriesOverToTheNextGame) {
    PlayField& pf = NewGame();
    for (int mine : {0, 1, 2}) {
        s.MineIdx = static_cast<std::int16_t>(mine);
        AsteroidHit(game);
    }
    EXPECT_EQ(pf.ScoreLbl().Caption, "120");
    EXPECT_EQ(pf.TopScoreLbl().Caption, "120");
    Form_KeyDown(game, keys::Escape, 0);
    Tick();  // closes the play field; the title screen brings a fresh one

    PlayField& next = NewGame();
    EXPECT_EQ(next.ScoreLbl().Caption, "0");
    EXPECT_EQ(next.TopScoreLbl().Caption, "120");
    s.MineIdx = 4;
    AsteroidHit(game);
    EXPECT_EQ(next.ScoreLbl().Caption, "40");
    EXPECT_EQ(next.TopScoreLbl().Caption, "120");  // stays while the score is lower
}

TEST_F(HudTest, PausedShowsAtOnceAndGoesAtOnce) {
    PlayField& pf = NewGame();
    Form_KeyDown(game, keys::Pause, 0);
    EXPECT_TRUE(pf.PauseTL().Visible);
    Form_KeyDown(game, keys::Pause, 0);
    EXPECT_FALSE(pf.PauseTL().Visible);
}

}  // namespace
}  // namespace drownlight::testing
