// A long recorded game (several levels, both countermeasure modes, pauses, a joystick, keys
// taken at pumps inside ticks) replays identically, tick by tick, again and again.
#include "tests/replay/long_game.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "app/replay_sim.hpp"
#include "platform/replay/replay_player.hpp"
#include "tests/replay/folder.hpp"

namespace drownlight::testing {
namespace {

class LongGameTest : public FolderTest {};

TEST_F(LongGameTest, ReplaysTickByTickTenTimesInARow) {
    // The game starts at speed x2 with extended lives from its settings file; the playbacks run
    // where there is none.
    WriteText("CFG.INI", " 2 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    const RecordedGame recorded = PlayLongGame(10, true);
    std::filesystem::remove(folder / "CFG.INI");

    // What the recording must cover to be worth replaying.
    EXPECT_GE(recorded.highestLevel, 3);
    EXPECT_GE(recorded.levelsCleared, 5);
    EXPECT_GE(recorded.games, 2);
    EXPECT_GE(recorded.pauses, 1);
    EXPECT_TRUE(recorded.usedJoystick);
    EXPECT_TRUE(recorded.usedTransport);
    ASSERT_GT(recorded.tickDigests.size(), 5000u);

    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("playback " + std::to_string(run + 1));
        HeadlessPlatform world;
        ReplayPlayer player(world, replay::Decode(recorded.file));
        Program program(player);
        std::size_t tick = 0, firstDifference = 0;
        program.Start();
        player.Run({[&] { return program.Finished(); }, [&] { return program.TimerInterval(); },
                    [&] {
                        program.Tick();
                        const std::size_t digest =
                            std::hash<std::string>{}(DumpJson(program, world));
                        if (firstDifference == 0 && (tick >= recorded.tickDigests.size() ||
                                                     recorded.tickDigests[tick] != digest))
                            firstDifference = tick + 1;
                        ++tick;
                    }});
        EXPECT_EQ(player.Fault(), "");
        EXPECT_TRUE(player.Finished());
        EXPECT_EQ(firstDifference, 0u) << "the first tick that differs";
        EXPECT_EQ(tick, recorded.tickDigests.size());
        EXPECT_EQ(DumpJson(program, world), recorded.finalDump);
    }
    // Playing back neither read nor wrote a settings file.
    EXPECT_TRUE(Names().empty());
}

// The state a dump shows, without the lists of what happened since the dump before.
std::string StateOf(const std::string& dump) {
    return dump.substr(0, dump.find(", \"Sounds\": "));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(LongGameTest, SimulatorPlaysTheFileAndDumpsAtTheEndAndAtChosenTicks) {
    const RecordedGame recorded = PlayLongGame(2, true);
    WriteFile("game.replay", recorded.file);
    const auto names = Names();

    auto play = [](const std::vector<std::string>& args) {
        std::string error;
        const auto options = ParseSimReplay(args, error);
        EXPECT_TRUE(options);
        EXPECT_EQ(error, "");
        std::ostringstream out, err;
        EXPECT_EQ(RunSimReplay(*options, out, err), 0);
        EXPECT_EQ(err.str(), "");
        return Lines(out.str());
    };

    // After every tick and at the end: the very dumps of the recorded run.
    const auto each = play({"--replay", "game.replay", "--dump-each-tick"});
    ASSERT_EQ(each.size(), recorded.tickDigests.size() + 1);
    for (std::size_t i = 0; i < recorded.tickDigests.size(); ++i)
        ASSERT_EQ(std::hash<std::string>{}(each[i]), recorded.tickDigests[i]) << "tick " << i + 1;
    EXPECT_EQ(each.back(), recorded.finalDump);

    // At chosen ticks (in any order) and at the end.
    const auto chosen = play({"--replay", "game.replay", "--dump-at", "500", "--dump-at", "7"});
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(StateOf(chosen[0]), StateOf(each[6]));
    EXPECT_EQ(StateOf(chosen[1]), StateOf(each[499]));
    EXPECT_EQ(StateOf(chosen[2]), StateOf(recorded.finalDump));
    EXPECT_EQ(Names(), names);  // nothing written
}

}  // namespace
}  // namespace drownlight::testing
