// Runs kept as they are played: each game in a file of its own (the run up to it, shown from its
// first step), written every few seconds and at its end, so that a file cut where a flush left
// it is a whole shorter recording and one cut anywhere else plays up to its last whole part and
// says so; the kept games pruned to the latest and the best, never a file the player renamed;
// the destinations checked before anything opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "app/replay_keeper.hpp"
#include "app/replay_library.hpp"
#include "app/replay_sim.hpp"
#include "app/scenario.hpp"
#include "platform/replay/replay_player.hpp"
#include "tests/disk_limit.hpp"
#include "tests/replay/folder.hpp"
#include "tests/replay/session.hpp"

namespace drownlight::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kNow = 1781357122;  // the wall clock the games begin at

KeepOptions GamesIn(const std::string& folder) {
    KeepOptions options;
    options.gamesFolder = folder;
    return options;
}
KeepOptions RecordTo(const std::string& file) {
    KeepOptions options;
    options.record = file;
    return options;
}

std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A run on the headless window layer, kept by a RunKeeper: games of some ticks each (the
// virtual clock moves the timer's interval a tick), abandoned by Escape.
class KeptRun {
  public:
    explicit KeptRun(KeepOptions options) {
        options.now = [] { return kNow; };
        keeper =
            std::make_unique<RunKeeper>(recorder, program.game, options,
                                        [this](const std::string& line) { said.push_back(line); });
        recorder.SetBoundaryHook([this] {
            keeper->Step();
            if (afterStep) afterStep();
        });
        program.Start();
        keeper->Step();
    }
    void Click(Screen& screen, const char* name) {
        world.clock += 600;
        world.Click(screen, static_cast<int>(screen.find(name) - screen.Elements.data()));
    }
    // A game of `ticks` ticks; `finish` ends it by Escape and goes back to the title.
    void PlayGame(int ticks, bool finish = true) {
        Click(game.UnivTS(), "Begin");
        Click(game.options, "OKBtn");
        int tick = 0;
        recorder.Run({[&] { return tick++ >= ticks; }, [&] { return program.TimerInterval(); },
                      [&] {
                          program.Tick();
                          if (tick % 7 == 0) world.Key(32);
                      }});
        if (!finish) return;
        world.Key(27);
        endOfGame.push_back(DumpJson(program, world));
        recorder.Run({[&] { return game.univTS.Visible; }, [&] { return program.TimerInterval(); },
                      [&] { program.Tick(); }});
    }
    void Quit() {
        Click(game.univTS, "Quit");
        keeper->End();
    }

    HeadlessPlatform world;
    ReplayRecorder recorder{world};
    Program program{recorder};
    Game& game = program.game;
    std::unique_ptr<RunKeeper> keeper;
    std::function<void()> afterStep;
    std::vector<std::string> said;
    std::vector<std::string> endOfGame;  // the state as each game ended
};

class KeeperTest : public FolderTest {
  protected:
    // drownlight-sim --replay: status, the last dump, the error lines.
    struct Played {
        int status;
        std::string last;
        std::string err;
    };
    Played Play(const fs::path& file) {
        std::string error;
        const auto options = ParseSimReplay({"--replay", file.string()}, error);
        std::ostringstream out, err;
        const int status = RunSimReplay(*options, out, err);
        std::string text = out.str(), last;
        if (!text.empty()) {
            text.pop_back();
            last = text.substr(text.rfind('\n') + 1);
        }
        return {status, last, err.str()};
    }
};

TEST_F(KeeperTest, EachGameHasAFileOfItsOwnThatPlaysToTheGamesEnd) {
    const fs::path games = folder / "games";
    fs::create_directories(games);
    {
        KeptRun run(GamesIn(games.string()));
        run.PlayGame(120);
        run.PlayGame(80);
        run.Quit();
        ASSERT_EQ(run.said, std::vector<std::string>{});

        // Named by the date and time the games began, the second one told apart.
        const std::string first = GameFileName(kNow, 0), second = GameFileName(kNow, 1);
        ASSERT_EQ(Names(), std::set<std::string>({"CFG.INI", "games"}));
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(games))
            names.insert(e.path().filename().string());
        ASSERT_EQ(names, std::set<std::string>({first, second}));

        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE("game " + std::to_string(i + 1));
            const fs::path file = games / (i == 0 ? first : second);
            const replay::FileSummary summary = replay::Summarize(Bytes(file));
            ASSERT_TRUE(summary.game);
            EXPECT_EQ(summary.game->number, static_cast<std::uint64_t>(i + 1));
            EXPECT_TRUE(summary.game->over);
            EXPECT_EQ(summary.game->started, kNow);
            EXPECT_EQ(summary.game->level, 1);
            EXPECT_EQ(summary.game->ticks, i == 0 ? 120u : 80u);
            EXPECT_GT(summary.game->lengthMs, summary.game->ticks * 39);
            EXPECT_EQ(summary.shownName, file.filename().string());
            EXPECT_FALSE(summary.cut);
            EXPECT_FALSE(summary.ended);  // the run went on after it

            // Played headless from the run's start to the game's end: its state then.
            const Played played = Play(file);
            EXPECT_EQ(played.status, 0) << played.err;
            EXPECT_EQ(played.err, "");
            EXPECT_EQ(StateOf(played.last), StateOf(run.endOfGame[static_cast<std::size_t>(i)]));
        }
        // The second game's file holds the first game too (the run up to it), and is shown from
        // the second game's first step.
        const replay::Recording second2 = replay::Decode(Bytes(games / second));
        ASSERT_TRUE(second2.showFrom);
        EXPECT_GT(*second2.showFrom, replay::Decode(Bytes(games / first)).stream.size());
    }
}

// The file as it stood after every flush: each a whole shorter recording; cut anywhere else it
// plays up to its last whole part and says so; a tail of zeros (a power cut) likewise.
TEST_F(KeeperTest, AFileCutAtAFlushIsWholeAndOneCutElsewherePlaysToItsLastWholePart) {
    const fs::path games = folder / "games";
    fs::create_directories(games);
    KeptRun run(GamesIn(games.string()));
    const fs::path file = games / GameFileName(kNow, 0);
    std::vector<std::vector<std::uint8_t>> flushed;
    run.afterStep = [&] {
        if (!fs::exists(file)) return;
        auto bytes = Bytes(file);
        if (flushed.empty() || bytes.size() != flushed.back().size())
            flushed.push_back(std::move(bytes));
    };
    run.PlayGame(300, false);
    ASSERT_EQ(run.game.state.GameOver, False);
    // At the game's start and every two seconds (about 51 ticks).
    ASSERT_GE(flushed.size(), 5u);
    ASSERT_LE(flushed.size(), 8u);
    for (std::size_t i = 0; i < flushed.size(); ++i) {
        SCOPED_TRACE("flush " + std::to_string(i));
        WriteFile("flushed.replay", flushed[i]);
        const Played whole = Play(folder / "flushed.replay");
        EXPECT_EQ(whole.status, 0) << whole.err;
        EXPECT_EQ(whole.err, "");
        if (i == 0) continue;
        // Cut inside the part the flush added, or with that part's bytes never written.
        const auto& before = flushed[i - 1];
        auto cut = flushed[i];
        cut.resize((before.size() + cut.size()) / 2);
        auto zeros = flushed[i];
        std::fill(zeros.begin() + static_cast<long>(before.size() + 3), zeros.end(), 0);
        for (const auto& damaged : {cut, zeros}) {
            WriteFile("cut.replay", damaged);
            const Played played = Play(folder / "cut.replay");
            EXPECT_EQ(played.status, 0) << played.err;
            EXPECT_EQ(played.err, "drownlight-sim: " + (folder / "cut.replay").string() +
                                      ": the recording is cut short: played up to its last "
                                      "whole part\n");
            WriteFile("before.replay", before);
            EXPECT_EQ(StateOf(played.last), StateOf(Play(folder / "before.replay").last));
        }
    }
    // The listing says what a cut-short game held.
    const auto kept = KeptGames(games.string());
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept[0].summary && kept[0].summary->game);
    EXPECT_FALSE(kept[0].summary->game->over);
    EXPECT_NE(KeptGamesText(kept, replay::RulesFingerprint()).find("(cut short)"),
              std::string::npos);
}

// A disk that fills up in the middle of a game: said once, the games are not kept from then on,
// the game plays on, and the file cut short plays up to its last whole part.
TEST_F(KeeperTest, AFullDiskIsSaidOnceAndTheGamePlaysOn) {
    const fs::path games = folder / "games";
    fs::create_directories(games);
    std::vector<std::string> said;
    {
        const DiskLimit full(1200);
        KeptRun run(GamesIn(games.string()));
        run.PlayGame(400);
        run.PlayGame(100);
        run.Quit();
        said = run.said;
    }
    const fs::path first = games / GameFileName(kNow, 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "games are not kept from here on: cannot write " + first.string() +
                           ": File too large");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(games)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{first.filename().string()});
    const Played played = Play(first);
    EXPECT_EQ(played.status, 0);
    EXPECT_NE(played.err.find("the recording is cut short"), std::string::npos) << played.err;
}

// --record FILE: the whole run in one file, its games marked and its end recorded; a file that
// was there is replaced, a link there is replaced and never written through.
TEST_F(KeeperTest, ARecordedRunIsOneFileThatTakesThePlaceOfWhatWasThere) {
    const fs::path elsewhere = folder / "elsewhere.txt";
    WriteText("elsewhere.txt", "not a recording");
    fs::create_symlink(elsewhere, folder / "run.replay");
    {
        KeptRun run(RecordTo((folder / "run.replay").string()));
        run.PlayGame(60);
        run.PlayGame(30);
        run.Quit();
        ASSERT_EQ(run.said, std::vector<std::string>{});
    }
    EXPECT_FALSE(fs::is_symlink(folder / "run.replay"));
    EXPECT_EQ(Bytes(elsewhere), std::vector<std::uint8_t>({'n', 'o', 't', ' ', 'a', ' ', 'r', 'e',
                                                           'c', 'o', 'r', 'd', 'i', 'n', 'g'}));
    const replay::Recording run = replay::Decode(Bytes(folder / "run.replay"));
    EXPECT_TRUE(run.ended);
    EXPECT_FALSE(run.showFrom);
    ASSERT_EQ(run.games.size(), 2u);
    EXPECT_EQ(run.games[0].number, 1u);
    EXPECT_EQ(run.games[1].number, 2u);
    EXPECT_TRUE(run.games[1].over);
    EXPECT_EQ(Play(folder / "run.replay").status, 0);
    EXPECT_EQ(Names(), std::set<std::string>({"CFG.INI", "elsewhere.txt", "run.replay"}));
}

// The kept games: a file of the game's own for each of the games below, and the player's own
// files besides. Pruning keeps the latest and the best, and never touches a renamed file, a
// file that is not the game's, one it cannot read or one another copy of the game is writing.
TEST_F(KeeperTest, PruningKeepsTheLatestAndTheBestAndNothingOfThePlayers) {
    const fs::path games = folder / "games";
    fs::create_directories(games);
    auto make = [&](const std::string& name, const std::string& shown, std::int64_t started,
                    std::int64_t score) {
        replay::Recording r;
        r.header.rules = replay::RulesFingerprint();
        r.showFrom = 0;
        r.shownName = shown;
        r.games.push_back({1, true, started, score, 3, 100, 4000});
        std::ofstream(games / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(replay::Encode(r).data()),
                   static_cast<std::streamsize>(replay::Encode(r).size()));
        return name;
    };
    // Ten games an hour apart, scores 500, 100, 900, 300, 700, 200, 800, 0, 600, 400.
    const std::int64_t scores[] = {500, 100, 900, 300, 700, 200, 800, 0, 600, 400};
    std::vector<std::string> ours;
    for (int i = 0; i < 10; ++i) {
        const std::string name = GameFileName(kNow + 3600 * i, 0);
        ours.push_back(make(name, name, kNow + 3600 * i, scores[i]));
    }
    const std::string renamed =
        make(GameFileName(kNow - 99999, 0), "2020-01-01_00-00-00.replay", kNow - 99999, 5);
    const std::string players =
        make("my best.replay", GameFileName(kNow - 5000, 0), kNow - 5000, 1);
    std::ofstream(games / GameFileName(kNow - 7000, 0)) << "unreadable";
    const std::string unreadable = GameFileName(kNow - 7000, 0);
    // The earliest of ours is being written by another copy of the game.
    const int held = ::open((games / ours[0]).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    PruneKeptGames(games.string(), 3, 2);
    ::close(held);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(games)) left.insert(e.path().filename().string());
    // The three latest (7, 8, 9), the two best (2: 900, 6: 800), the one in use (0), and the
    // player's.
    EXPECT_EQ(left, std::set<std::string>({ours[0], ours[2], ours[6], ours[7], ours[8], ours[9],
                                           renamed, players, unreadable}));

    // None kept past the count when nothing holds them.
    PruneKeptGames(games.string(), 1, 0);
    left.clear();
    for (const auto& e : fs::directory_iterator(games)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>({ours[9], renamed, players, unreadable}));

    // best and last: the player's files count as kept games too.
    const auto kept = KeptGames(games.string());
    std::string why;
    EXPECT_EQ(PickKeptGame(kept, "last", replay::RulesFingerprint(), why),
              (games / ours[9]).string());
    EXPECT_EQ(PickKeptGame(kept, "best", replay::RulesFingerprint(), why),
              (games / ours[9]).string());
    EXPECT_EQ(PickKeptGame(kept, "best", replay::RulesFingerprint() ^ 1, why), "");
    EXPECT_EQ(why, "no kept game to play (3 recorded by other versions of the game's rules)");
    const std::string listing = KeptGamesText(kept, replay::RulesFingerprint());
    EXPECT_NE(listing.find("my best.replay"), std::string::npos);
    EXPECT_NE(listing.find(unreadable + "  (cannot be played: not a Drownlight replay)"),
              std::string::npos)
        << listing;
}

TEST(GameFileNameTest, DateAndTimeAndANumberForGamesOfOneSecond) {
    const std::string name = GameFileName(kNow, 0);
    EXPECT_EQ(name.size(), std::string("2026-06-13_14-05-22.replay").size());
    EXPECT_TRUE(IsGameFileName(name));
    EXPECT_EQ(GameFileName(kNow, 1), name.substr(0, 19) + "-2.replay");
    EXPECT_TRUE(IsGameFileName(GameFileName(kNow, 1)));
    for (const char* other :
         {"game.replay", "2026-06-13_14-05-22.txt", "2026-06-13_14-05-22-.replay",
          "2026-06-13_14-05-22-x.replay", "2026-06-13 14-05-22.replay", ".replay"})
        EXPECT_FALSE(IsGameFileName(other)) << other;
}

// Files named on the command line that cannot be written stop the program before anything
// opens; a kept games' folder that cannot be written is said once and the game plays, with the
// true reason.
TEST_F(KeeperTest, DestinationsAreCheckedBeforeAnythingOpens) {
    WriteText("a-file", "");
    auto check = [&](KeepOptions options, const std::string& stateLog, std::string& error,
                     std::vector<std::string>& said) {
        return CheckDestinations(
            options, stateLog, [&](const std::string& line) { said.push_back(line); }, error);
    };
    struct Case {
        std::string name;
        KeepOptions options;
        std::string stateLog;
        bool goesOn;
        std::string error;
        std::string said;
    } cases[] = {
        {"a recording into a missing folder", RecordTo("missing/run.replay"), "", false,
         "cannot write missing/run.replay: No such file or directory", ""},
        {"a state log into a missing folder", RecordTo("run.replay"), "missing/log", false,
         "cannot write missing/log: No such file or directory", ""},
        {"a recording onto a folder", RecordTo("."), "", false, "cannot write .: it is a folder",
         ""},
        {"kept games under a file", GamesIn("a-file/drownlight/replays"), "", true, "",
         "games are not kept: a-file/drownlight/replays cannot be written: Not a directory"},
        {"no folder for kept games", KeepOptions{}, "", true, "",
         "games are not kept: there is no folder for them (neither XDG_DATA_HOME nor HOME is "
         "set)"},
        {"kept games in a folder made on first use", GamesIn("data/drownlight/replays"), "log",
         true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::vector<std::string> said;
        EXPECT_EQ(check(c.options, c.stateLog, error, said), c.goesOn);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(said,
                  c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    }
    EXPECT_TRUE(fs::is_directory(folder / "data/drownlight/replays"));
    EXPECT_TRUE(fs::is_empty(folder / "data/drownlight/replays"));  // nothing left by the check
    EXPECT_EQ(Names(), std::set<std::string>({"a-file", "data"}));

    // A folder without write access, for a user who is not the superuser: the true reason.
    fs::create_directories(folder / "locked");
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string error;
        std::vector<std::string> said;
        const bool goes = check(GamesIn((folder / "locked").string()), "", error, said);
        ::_exit(goes && said == std::vector<std::string>{"games are not kept: " +
                                                         (folder / "locked").string() +
                                                         " cannot be written: Permission denied"}
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A close request from outside (a stop signal) is recorded with the run, so the run's last
// state plays back too.
TEST_F(KeeperTest, AStopSignalsCloseIsRecordedAndItsEndPlaysBack) {
    KeptRun run(RecordTo("run.replay"));
    run.PlayGame(50, false);
    run.recorder.CloseRequest();
    ASSERT_TRUE(run.program.Finished());
    run.keeper->End();
    const std::string live = DumpJson(run.program, run.world);
    const Played played = Play(folder / "run.replay");
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(StateOf(played.last), StateOf(live));
}

}  // namespace
}  // namespace drownlight::testing
