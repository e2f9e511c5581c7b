// What a playback hands back besides events: message boxes shown for as long as the player left
// them up, choices that could not be saved, and a game's own file shown from its game.
#include <gtest/gtest.h>

#include "app/replay_keeper.hpp"
#include "app/replay_library.hpp"
#include "app/scenario.hpp"
#include "platform/replay/replay_player.hpp"
#include "tests/replay/folder.hpp"
#include "tests/replay/session.hpp"

namespace drownlight::testing {
namespace {

// A desktop where the player takes 1.5 s to dismiss each message box, and where saving the
// settings fails when asked to.
class SlowReader : public HeadlessPlatform {
  public:
    bool savesFail = false;
    void MessageBox(const std::string& title, const std::string& text) override {
        HeadlessPlatform::MessageBox(title, text);
        clock += 1500;
    }
    bool WriteSettings(const std::function<bool()>& write) override {
        return savesFail ? false : write();
    }
};

// A window layer that notes the boxes a playback shows and whether it waited for them.
class BoxWatcher : public HeadlessPlatform {
  public:
    std::vector<std::string> shown;
    void MessageBox(const std::string&, const std::string& text) override {
        shown.push_back("until dismissed: " + text);
    }
    void MessageBoxFor(const std::string&, const std::string& text, std::int64_t ms) override {
        shown.push_back(std::to_string(ms) + " ms: " + text);
        clock += ms;
    }
};

Element& Named(Screen& screen, const char* name) {
    return *screen.find(name);
}
int IndexOf(Screen& screen, const char* name) {
    return static_cast<int>(screen.find(name) - screen.Elements.data());
}

class PlayerTest : public FolderTest {};

TEST_F(PlayerTest, MessageBoxesShowAsLongAsTheyWereUpAndUnsavedChoicesApplyAgain) {
    // A first run (no CFG.INI: the title says so), and a Start whose save fails.
    SlowReader world;
    world.savesFail = true;
    ReplayRecorder recorder(world);
    Program program(recorder);
    program.Start();
    world.Click(program.game.UnivTS(), IndexOf(program.game.univTS, "Begin"));
    world.Click(program.game.options, IndexOf(program.game.options, "Slow2"));
    world.Click(program.game.options, IndexOf(program.game.options, "OKBtn"));
    ASSERT_EQ(world.messages.size(), 2u);
    ASSERT_EQ(program.game.state.TDel, 46);  // the choice applies though it was not saved
    const std::vector<std::string> told = world.messages;
    const std::string live = DumpJson(program, world);
    const auto file = recorder.FileBytes();

    // In the window: each box for as long as it was up, then the playback goes on by itself.
    BoxWatcher window;
    const Playback played =
        PlayBack(window, replay::Decode(file), {.paced = true, .fromShow = false});
    EXPECT_EQ(played.player->Fault(), "");
    EXPECT_TRUE(played.player->Finished());
    EXPECT_EQ(window.shown,
              std::vector<std::string>(
                  {"1500 ms: Cannot Find Or Access CFG.INI... Using 'Normal Default' settings.",
                   "1500 ms: Cannot Save CFG.INI... Your choices apply to this game only."}));
    EXPECT_EQ(played.program->game.state.TDel, 46);
    EXPECT_EQ(Named(played.program->game.options, "Slow2").Value, 1);

    // Headless: shown and dismissed at once, the same state at the end.
    HeadlessPlatform headless;
    const Playback again =
        PlayBack(headless, replay::Decode(file), {.paced = false, .fromShow = false});
    EXPECT_EQ(again.player->Fault(), "");
    EXPECT_EQ(headless.messages, told);
    EXPECT_EQ(StateOf(DumpJson(*again.program, headless)), StateOf(live));
    EXPECT_TRUE(Names().empty());  // nothing saved, in the recording or the playbacks
}

// A game's own file plays the run before its game unseen: nothing drawn, sounded or waited for
// until the step that began the game, which comes at most two seconds after the playback began.
TEST_F(PlayerTest, AGamesFileIsShownFromItsGame) {
    std::filesystem::create_directories(folder / "games");
    HeadlessPlatform world;
    ReplayRecorder recorder(world);
    Program program(recorder);
    KeepOptions keep;
    keep.gamesFolder = (folder / "games").string();
    keep.now = [] { return std::int64_t{1781357122}; };
    RunKeeper keeper(recorder, program.game, keep, [](const std::string&) {});
    recorder.SetBoundaryHook([&] { keeper.Step(); });
    program.Start();
    keeper.Step();
    Game& game = program.game;
    for (int played = 0; played < 2; ++played) {
        world.clock += 60000;  // a minute on the title and the options screen
        world.Click(game.UnivTS(), IndexOf(game.univTS, "Begin"));
        world.Click(game.options, IndexOf(game.options, "OKBtn"));
        int ticks = 0;
        recorder.Run({[&] { return ticks++ >= 40; }, [&] { return program.TimerInterval(); },
                      [&] { program.Tick(); }});
        world.Key(27);
        recorder.Run({[&] { return game.univTS.Visible; }, [&] { return program.TimerInterval(); },
                      [&] { program.Tick(); }});
    }
    keeper.End();
    const auto kept = KeptGames((folder / "games").string());
    ASSERT_EQ(kept.size(), 2u);

    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(files::ReadWhole(kept[1].path, replay::kMaxFileBytes, bytes, error));
    HeadlessPlatform window;
    ReplayPlayer player(window, replay::Decode(bytes), {.paced = true, .fromShow = true});
    Program shown(player);
    std::int64_t firstTickAt = -1;
    shown.Start();
    player.Run({[&] { return shown.Finished(); }, [&] { return shown.TimerInterval(); },
                [&] {
                    if (firstTickAt < 0) firstTickAt = window.clock;
                    shown.Tick();
                }});
    EXPECT_EQ(player.Fault(), "");
    EXPECT_TRUE(player.Finished());
    // Only the second game's sounds were played: its alert, its ticks.
    ASSERT_FALSE(window.sounds.empty());
    EXPECT_EQ(window.sounds.front().first, 1);  // the alert of the options' Start
    // The options screen stood two seconds at most (not a minute), then the alert sequence.
    EXPECT_GT(firstTickAt, 0);
    EXPECT_LT(firstTickAt, 2000 + 5000);
}

}  // namespace
}  // namespace drownlight::testing
