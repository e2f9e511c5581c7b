// The replay file: what a recording keeps and where, and the files that cannot be played
// (truncated in each section, a flipped byte, another version, other rules), which end with one
// line and exit status 2, writing nothing.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "app/replay_sim.hpp"
#include "platform/replay/replay_player.hpp"
#include "platform/timing.hpp"
#include "tests/replay/folder.hpp"
#include "tests/replay/long_game.hpp"
#include "tests/replay/session.hpp"

namespace drownlight::testing {
namespace {

using replay::Tag;

// A stand-in for the program: logs each key with where it was taken (which tick, which of the
// tick's pumps, or between ticks).
struct PumpLog : EventSink {
    std::vector<std::string> seen;
    int tick = 0, pump = 0;  // pump 0: between ticks
    void OnKeyDown(int key) override {
        seen.push_back("key " + std::to_string(key) + " tick " + std::to_string(tick) + " pump " +
                       std::to_string(pump));
    }
    void OnClick(Screen&, int) override {}
    void OnCloseRequest() override { seen.push_back("close"); }
};

// A window layer where keys arrive while the game waits inside a tick, as they do on a desktop:
// they wait in the queue until the game's next pump.
class BusyWorld : public HeadlessPlatform {
  public:
    std::vector<int> arriveDuringWait;
    void SleepUntilMs(std::int64_t deadline) override {
        for (int key : arriveDuringWait) armedKeys.push_back(key);
        arriveDuringWait.clear();
        HeadlessPlatform::SleepUntilMs(deadline);
    }
};

// Three ticks, each with two pumps and a wait between them, with the play field shown (the
// desktop hands over keys only from it).
void RunTicks(Platform& platform, PumpLog& log, const std::function<void(int)>& afterTick) {
    platform.SetSink(&log);
    Screen field;
    field.Name = "PlayFld";
    field.Loaded = field.Visible = true;
    platform.ScreenLoaded(field);
    platform.Run({[&] { return log.tick >= 3; }, [] { return 39; },
                  [&] {
                      ++log.tick;
                      log.pump = 1;
                      platform.PumpEvents();
                      platform.SleepUntilMs(platform.NowMs() + 50 * log.tick);
                      log.pump = 2;
                      platform.PumpEvents();
                      log.pump = 0;
                      afterTick(log.tick);
                  }});
}

TEST(ReplayEvents, KeysAreHandedOverAtThePumpThatTookThemWhateverTheirTiming) {
    BusyWorld world;
    ReplayRecorder recorder(world);
    PumpLog recorded;
    world.armedKeys = {37};  // pressed before the first tick: taken at its first pump
    RunTicks(recorder, recorded, [&](int tick) {
        if (tick == 1) world.arriveDuringWait = {32, 16};  // during tick 2's wait
        if (tick == 2) world.Key(19);                      // between ticks 2 and 3
    });
    const std::vector<std::string> expected = {"key 37 tick 1 pump 1", "key 32 tick 2 pump 2",
                                               "key 16 tick 2 pump 2", "key 19 tick 2 pump 0"};
    ASSERT_EQ(recorded.seen, expected);

    // Played back on a layer whose waits take ten times as long and whose own keys arrive at
    // other moments: the game takes the recorded keys at the same pumps, and no others.
    BusyWorld slow;
    ReplayPlayer player(slow, replay::Decode(recorder.FileBytes()));
    PumpLog played;
    slow.armedKeys = {40};
    RunTicks(player, played, [&](int tick) {
        slow.clock += 500;
        if (tick == 1) slow.arriveDuringWait = {38};
    });
    EXPECT_EQ(played.seen, expected);
    EXPECT_EQ(player.Fault(), "");
    EXPECT_TRUE(player.Finished());
    EXPECT_FALSE(player.Stopped());
}

TEST(ReplayEvents, EscapeFromThePlayerEndsThePlaybackAndOtherKeysAreIgnored) {
    HeadlessPlatform world;
    ReplayRecorder recorder(world);
    PumpLog recorded;
    RunTicks(recorder, recorded, [&](int) { world.Key(39); });

    HeadlessPlatform live;
    ReplayPlayer player(live, replay::Decode(recorder.FileBytes()));
    PumpLog played;
    RunTicks(player, played, [&](int tick) {
        live.armedKeys = {tick == 1 ? 37 : 27};  // the player's own keys, taken at a pump
    });
    EXPECT_TRUE(player.Stopped());
    EXPECT_EQ(played.tick, 2);  // the tick under way when Escape came runs to its end
    EXPECT_EQ(played.seen, std::vector<std::string>({"key 39 tick 1 pump 0"}));
}

// Escape in the middle of a long handler (the alert after Start, a level's end) does not wait
// for its sequence: the rest of it plays out unseen, taking no time of the viewer's.
TEST(ReplayEvents, AfterEscapeTheRunningHandlerPlaysOutAtOnce) {
    HeadlessPlatform world;
    ReplayRecorder recorder(world);
    PumpLog recorded;
    RunTicks(recorder, recorded, [&](int) {});

    HeadlessPlatform live;
    ReplayPlayer player(live, replay::Decode(recorder.FileBytes()), {.paced = true});
    const std::int64_t before = live.clock;
    TickDelay(player, 50);
    EXPECT_GT(live.clock, before + 50);  // seen: the wait takes its time
    player.Stop();
    const std::int64_t stopped = live.clock;
    TickDelay(player, 3000);
    EXPECT_EQ(live.clock, stopped);
    EXPECT_TRUE(player.Stopped());
}

TEST(ReplayFile, EveryKindOfAnswerRoundTrips) {
    HeadlessPlatform world;
    world.Seed(5);
    world.QueueDraw(0.1);  // not a whole number of 2^-32: kept as the double's bits
    ReplayRecorder recorder(world);
    int calls = 0;
    auto script = [&calls](Platform& p, std::vector<std::string>& out) {
        auto text = [](const SettingsText& s) {
            return std::to_string(s.folderFound) + (s.text ? "[" + *s.text + "]" : "none");
        };
        auto say = [&out](const std::string& line) { out.push_back(line); };
        say(text(p.ReadSettings([] { return SettingsText{true, " 1 \r\n"}; })));
        say(text(p.ReadSettings([] { return SettingsText{false, std::nullopt}; })));
        say(std::to_string(p.Random()));
        say(std::to_string(p.Random()));
        say(std::to_string(p.JoystickPresent(0)));
        JoystickReading r{1, 2, 3};
        for (int i = 0; i < 3; ++i) {
            const bool read = p.JoystickRead(0, r);
            say(std::to_string(read) + " " + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                std::to_string(r.buttons));
        }
        say(std::to_string(p.SetKeyRepeat(250, 33)));
        Screen screen;
        say(std::to_string(p.MovePointer(screen, 1, 2)));
        say(std::to_string(p.WriteSettings([&] {
            ++calls;
            return calls % 2 == 0;
        })));
    };
    std::vector<std::string> live, played;
    world.joystickPresent = true;
    world.joystick = {-70000, 5, 0x8001};
    script(recorder, live);
    EXPECT_EQ(calls, 1);  // a recording writes the settings as the game asks

    const auto bytes = recorder.FileBytes();
    HeadlessPlatform other;
    ReplayPlayer player(other, replay::Decode(bytes));
    script(player, played);
    EXPECT_EQ(played, live);
    EXPECT_EQ(calls, 1);  // a playback never does
    EXPECT_EQ(player.Fault(), "");
    EXPECT_TRUE(player.Finished());

    // Asking for more than was recorded parts the game from the recording.
    player.Random();
    EXPECT_NE(player.Fault().find("a random draw after the last record"), std::string::npos);
}

// ---- Files that cannot be played.

class DamagedFileTest : public FolderTest {
  protected:
    static const std::vector<std::uint8_t>& Good() {
        static const std::vector<std::uint8_t> bytes = [] {
            // A minute of play, recorded in a folder of its own.
            char pattern[] = "/tmp/drownlight-replay-good-XXXXXX";
            const std::filesystem::path previous = std::filesystem::current_path();
            std::filesystem::current_path(mkdtemp(pattern));
            auto file = PlayLongGame(1, false).file;
            std::filesystem::current_path(previous);
            std::filesystem::remove_all(pattern);
            return file;
        }();
        return bytes;
    }
    // Where each section begins and ends: name, first byte, one past its check.
    struct Section {
        std::string name;
        std::size_t begin, end;
    };
    static std::vector<Section> Sections(const std::vector<std::uint8_t>& bytes) {
        std::vector<Section> sections;
        for (std::size_t at = 10; at + 8 <= bytes.size();) {
            const std::size_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                                     static_cast<std::size_t>(bytes[at + 7]) << 24;
            sections.push_back(
                {std::string(bytes.begin() + at, bytes.begin() + at + 4), at, at + 8 + size + 4});
            at += 8 + size + 4;
        }
        return sections;
    }
};

TEST_F(DamagedFileTest, EachCaseIsOneLineAndStatusTwoAndWritesNothing) {
    const auto good = Good();
    const auto sections = Sections(good);
    ASSERT_EQ(sections.size(), 4u);
    ASSERT_EQ(sections.back().end, good.size());

    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    std::vector<Case> cases;
    auto cut = [&](std::size_t size) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + size);
    };
    auto flipped = [&](std::size_t at) {
        auto bytes = good;
        bytes[at] ^= 0x20;
        return bytes;
    };
    const std::map<std::string, std::string> plain = {
        {"HEAD", "header"}, {"CONF", "settings"}, {"PLAY", "stream"}, {"DONE", "summary"}};
    cases.push_back({"empty", {}, "truncated in the header"});
    cases.push_back({"the magic only", cut(8), "truncated in the header"});
    cases.push_back({"text",
                     {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'},
                     "not a Drownlight replay"});
    for (const Section& s : sections) {
        const std::string name = plain.at(s.name);
        // A file cut in its stream or summary is a recording cut short (played, below); one
        // without its header or settings holds nothing to play.
        if (s.name == "HEAD" || s.name == "CONF") {
            cases.push_back({"cut inside the " + name, cut((s.begin + s.end) / 2),
                             "truncated in the " + name + " section"});
            cases.push_back({"cut before the " + name + "'s check", cut(s.end - 1),
                             "truncated in the " + name + " section"});
        }
        cases.push_back({"a flipped byte in the " + name, flipped(s.end - 5),
                         "damaged: the " + name + " section at byte " + std::to_string(s.begin) +
                             " fails its check"});
    }
    cases.push_back({"cut where the settings begin", cut(sections[1].begin),
                     "truncated in the settings section"});
    auto version = good;
    version[8] = 3;
    cases.push_back(
        {"a later version", version,
         "made by another version of the replay format (3; this program reads 1 to 2)"});
    auto trailing = good;
    trailing.push_back(0);
    cases.push_back({"a byte after the end", trailing, "damaged: bytes follow the end"});

    // Well-formed files whose content is wrong: checks right, so only reading finds it.
    replay::Recording recording = replay::Decode(good);
    auto remade = [&](auto change) {
        replay::Recording r = recording;
        change(r);
        return replay::Encode(r);
    };
    cases.push_back({"other rules", remade([](auto& r) { r.header.rules ^= 1; }),
                     "recorded by another version of the game's rules"});
    cases.push_back({"an unknown record", remade([](auto& r) {
                         r.stream.push_back(0xEE);
                         ++r.records;
                     }),
                     "damaged: an unknown record at byte"});
    cases.push_back({"a pump left open", remade([](auto& r) {
                         r.stream.push_back(static_cast<std::uint8_t>(Tag::Pump));
                         ++r.records;
                     }),
                     "damaged: the stream ends inside an event pump (stream section)"});
    cases.push_back({"a record cut short", remade([](auto& r) {
                         r.stream.push_back(static_cast<std::uint8_t>(Tag::Draw64));
                         ++r.records;
                     }),
                     "truncated: a record is cut short (stream section)"});
    cases.push_back({"a draw out of range", remade([](auto& r) {
                         replay::StreamWriter(r.stream).Draw(1.5);
                         ++r.records;
                     }),
                     "damaged: a random draw out of range"});
    cases.push_back({"no twips to a pixel", remade([](auto& r) { r.header.twipsPerPixelX = 0; }),
                     "damaged: the header is out of range (header section)"});
    cases.push_back({"a summary that disagrees", remade([](auto& r) { ++r.ticks; }),
                     "damaged: the stream does not match its summary"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("bad.replay", c.bytes);
        const auto before = Names();
        std::string error;
        const auto options = ParseSimReplay({"--replay", "bad.replay"}, error);
        ASSERT_TRUE(options);
        std::ostringstream out, err;
        EXPECT_EQ(RunSimReplay(*options, out, err), 2);
        EXPECT_EQ(out.str(), "");
        const std::string line = err.str();
        EXPECT_EQ(line.rfind("drownlight-sim: bad.replay: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
        EXPECT_EQ(Names(), before);
    }
}

// Damage that keeps the checks right (as a crafted file would) is stopped by the reader or by
// the playback: the game is never handed what it cannot take, and nothing crashes.
TEST_F(DamagedFileTest, DamageBehindRightChecksIsRefusedOrPartsTheGame) {
    const replay::Recording good = replay::Decode(Good());
    std::mt19937 random(13);
    int refused = 0, parted = 0, played = 0;
    for (int round = 0; round < 400; ++round) {
        replay::Recording r = good;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = random() % r.stream.size();
            r.stream[at] = static_cast<std::uint8_t>(
                random() % 4 == 0 ? random() : r.stream[at] ^ (1u << (random() % 8)));
        }
        replay::Recording checked;
        try {
            checked = replay::Decode(replay::Encode(r));
        } catch (const replay::ReplayError&) {
            ++refused;
            continue;
        }
        HeadlessPlatform world;
        ReplayPlayer player(world, std::move(checked));
        Program program(player);
        program.Start();
        player.Run({[&] { return program.Finished(); }, [&] { return program.TimerInterval(); },
                    [&] { program.Tick(); }});
        ++(player.Fault().empty() ? played : parted);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(parted, 0);
    EXPECT_EQ(refused + parted + played, 400);
    EXPECT_TRUE(Names().empty());  // no settings file read or written
}

TEST_F(DamagedFileTest, AMissingFileOrAFolderIsReportedAlike) {
    std::filesystem::create_directory(folder / "a.replay");
    for (const char* name : {"none.replay", "a.replay"}) {
        std::string error;
        const auto options = ParseSimReplay({"--replay", name}, error);
        ASSERT_TRUE(options);
        std::ostringstream out, err;
        EXPECT_EQ(RunSimReplay(*options, out, err), 2);
        EXPECT_EQ(
            err.str().rfind(std::string("drownlight-sim: ") + name + ": cannot open the file: ", 0),
            0u)
            << err.str();
    }
}

// Files of version 1 (one stream part and the summary; no message box or save records) are
// still read and played; the records version 2 added are unknown to them.
TEST_F(DamagedFileTest, VersionOneFilesStillPlay) {
    WriteText("CFG.INI", " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    HeadlessPlatform world;
    ReplayRecorder recorder(world);
    Program program(recorder);
    program.Start();
    Screen& title = program.game.univTS;
    world.Click(title, static_cast<int>(title.find("Quit") - title.Elements.data()));
    auto bytes = recorder.FileBytes();
    bytes[8] = 1;
    const replay::Recording one = replay::Decode(bytes);
    EXPECT_EQ(one.version, 1);
    HeadlessPlatform again;
    const Playback played = PlayBack(again, one, {.paced = false, .fromShow = false});
    EXPECT_EQ(played.player->Fault(), "");
    EXPECT_TRUE(played.program->Finished());

    replay::Recording withBox = one;
    replay::StreamWriter(withBox.stream).Put(Tag::MessageBox);
    withBox.stream.push_back(0);
    ++withBox.records;
    auto boxed = replay::Encode(withBox);
    boxed[8] = 1;
    EXPECT_THROW(replay::Decode(boxed), replay::ReplayError);
}

TEST(SimReplayOptions, FaultyArgumentsAreUsageErrors) {
    const std::vector<std::vector<std::string>> faulty = {{"--replay"},
                                                          {"--replay", "a", "--dump-at", "0"},
                                                          {"--replay", "a", "--dump-at", "x"},
                                                          {"--replay", "a", "--dump-at"},
                                                          {"--replay", "a", "b"},
                                                          {"--replay", "a", "--replay", "b"}};
    for (const auto& args : faulty) {
        std::string error;
        EXPECT_TRUE(ParseSimReplay(args, error));
        EXPECT_NE(error, "") << args.size();
    }
    std::string error;
    EXPECT_FALSE(ParseSimReplay({"scenario.scn"}, error));  // a scenario run, as before
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace drownlight::testing
