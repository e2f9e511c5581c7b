#include <functional>
#include <string>
#include <vector>

#include "assets/resources.hpp"
#include "platform/timing.hpp"
#include "sound/wave.hpp"
#include "tests/sim/sim_fixture.hpp"

namespace drownlight::testing {
namespace {

// Stands between the window layer and the program: writes down every key as it is handled
// (instead of handing it to the game, so the rules of the keys do not enter here) and passes
// clicks on.
class Recorder : public EventSink {
  public:
    Recorder(ScenarioRunner& run, std::vector<std::string>& log) : run_(run), log_(log) {}
    std::function<void(int)> onKey;  // runs inside the key's handling

    void OnKeyDown(int key) override {
        log_.push_back("key " + std::to_string(key) + " at " + std::to_string(run_.platform.clock));
        if (onKey) onKey(key);
    }
    void OnClick(Screen& screen, int index) override { run_.program.OnClick(screen, index); }
    void OnCloseRequest() override { run_.program.OnCloseRequest(); }

  private:
    ScenarioRunner& run_;
    std::vector<std::string>& log_;
};

// Click handlers put on the options screen's Start button in place of its own.
std::vector<std::string>* handlerLog = nullptr;
std::function<void(Game&)> handlerBody;
void TestHandler(Game& game) {
    handlerLog->push_back("handler starts");
    if (handlerBody) handlerBody(game);
    handlerLog->push_back("handler ends");
}

class EventsTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        recorder = std::make_unique<Recorder>(*run, log);
        run->platform.SetSink(recorder.get());
        handlerLog = &log;
        handlerBody = nullptr;
    }
    void TearDown() override {
        handlerBody = nullptr;
        handlerLog = nullptr;
        SimTest::TearDown();
    }

    // The options screen shown, its Start button running TestHandler with `body`.
    void ClickableHandler(std::function<void(Game&)> body) {
        Game& game = run->game;
        game.Show(game.Options());
        game.options.OKBtn().Click = &TestHandler;
        handlerBody = std::move(body);
    }

    // A running game that keeps still: the shield up, no volley, the title screen not involved.
    void QuietGame(int interval) {
        run->Set("Timer1.Interval", interval);
        for (const char* line :
             {"set GameOver 0", "set Level 1", "set Mult 1", "set PShValMax 60", "set ShieldUp -1",
              "set ShieldAge 0", "set VolleyOut 0", "set PF1WB.Visible 0", "set PF2EB.Visible 0",
              "set PF3NB.Visible 0", "set PF4SB.Visible 0", "set TreasureClock 0",
              "set Aster1(0).Left 3000", "set Aster1(0).Top 1000"})
            run->Execute(line);
    }
    int MineZeroLeft() { return run->game.playFld.Aster1(0).Left; }

    std::vector<std::string> log;
    std::unique_ptr<Recorder> recorder;
};

using Log = std::vector<std::string>;

TEST_F(EventsTest, QueuedKeysAreHandledAtTheFirstPumpOfAClickHandler) {
    ClickableHandler([](Game& game) {
        handlerLog->push_back("before pump");
        game.PumpEvents();
        handlerLog->push_back("after pump");
        game.PumpEvents();
    });
    run->Queue(32);
    run->Queue(37);
    EXPECT_TRUE(log.empty()) << "queued keys wait for a handler";
    run->Click("OKBtn");
    EXPECT_EQ(log, (Log{"handler starts", "before pump", "key 32 at 0", "key 37 at 0", "after pump",
                        "handler ends"}));
}

TEST_F(EventsTest, QueuedKeysAreHandledAfterAHandlerThatPumpsNone) {
    ClickableHandler(nullptr);
    run->Queue(16);
    run->Queue(19);
    run->Click("OKBtn");
    EXPECT_EQ(log, (Log{"handler starts", "handler ends", "key 16 at 0", "key 19 at 0"}));
    // They are gone: the next handler sees nothing.
    log.clear();
    run->Click("OKBtn");
    EXPECT_EQ(log, (Log{"handler starts", "handler ends"}));
}

TEST_F(EventsTest, AKeyHandledAtAPumpMayPumpAgainAndTakeTheKeysStillWaiting) {
    ClickableHandler([](Game& game) { game.PumpEvents(); });
    recorder->onKey = [&](int key) {
        if (key == 32) {
            run->game.PumpEvents();
            log.push_back("key 32 done");
        }
    };
    run->Queue(32);
    run->Queue(38);
    run->Click("OKBtn");
    EXPECT_EQ(log,
              (Log{"handler starts", "key 32 at 0", "key 38 at 0", "key 32 done", "handler ends"}));
}

TEST_F(EventsTest, QueuedKeysWaitForATickThatRuns) {
    run->Queue(32);
    // None of these runs a tick or a click handler: the key stays queued. A key command goes
    // straight to the handler.
    run->Execute("key 37");
    run->Execute("tick 3");
    run->Execute("wait 100");
    run->Execute("call GetRdsSpeeds");
    run->Execute("start");
    EXPECT_EQ(log, (Log{"key 37 at 0"}));
    QuietGame(40);
    log.clear();
    run->Execute("tick");
    EXPECT_EQ(log, (Log{"key 32 at 140"}));
    log.clear();
    run->Execute("tick");
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, TickAddsTheIntervalPerFiringAndAStoppedTimerNothing) {
    run->Tick(3);  // nothing loaded: no timer
    EXPECT_EQ(run->platform.clock, 0);
    EXPECT_FALSE(run->game.playFld.Loaded);
    QuietGame(40);
    run->Tick(3);
    EXPECT_EQ(run->platform.clock, 120);
    EXPECT_EQ(MineZeroLeft(), 3000 - 3 * 30);  // level 1, mine 0: 30 twips left per tick
    run->Tick(0);
    EXPECT_EQ(run->platform.clock, 120);
    run->Set("Timer1.Interval", 0);
    run->Tick(5);
    EXPECT_EQ(run->platform.clock, 120);
    EXPECT_EQ(MineZeroLeft(), 3000 - 3 * 30);
}

TEST_F(EventsTest, WaitFiresAtEachWholeIntervalThatFitsAndEndsAtTheSpanEnd) {
    QuietGame(40);
    struct Step {
        int wait, clock, ticks;
    } steps[] = {{39, 39, 0}, {41, 80, 1}, {100, 180, 2}, {80, 260, 2}, {0, 260, 0}};
    int ticks = 0;
    for (const Step& s : steps) {
        run->Wait(s.wait);
        ticks += s.ticks;
        EXPECT_EQ(run->platform.clock, s.clock) << "wait " << s.wait;
        EXPECT_EQ(MineZeroLeft(), 3000 - 30 * ticks) << "wait " << s.wait;
    }
}

TEST_F(EventsTest, WaitEndsLaterWhenATicksOwnWaitsTookTheClockPastTheSpan) {
    QuietGame(40);
    // A key handled at the end of the first tick holds the clock for 100 ms (101 on the virtual
    // clock): the span of 100 is then over.
    recorder->onKey = [&](int) { TickDelay(run->platform, 100); };
    run->Queue(32);
    run->Wait(100);
    EXPECT_EQ(run->platform.clock, 40 + 101);
    EXPECT_EQ(MineZeroLeft(), 3000 - 30);
    // From there a wait counts again from the clock as it stands.
    run->Wait(100);
    EXPECT_EQ(run->platform.clock, 241);
    EXPECT_EQ(MineZeroLeft(), 3000 - 3 * 30);
}

TEST_F(EventsTest, BusyWaitsAndWaitingSoundsMoveTheClockInsideAHandler) {
    struct Case {
        const char* what;
        std::function<void(Game&)> body;
        std::int64_t advance;
    } cases[] = {
        {"TickDelay 50", [](Game& g) { TickDelay(g.platform, 50); }, 51},
        {"TickDelay 0", [](Game& g) { TickDelay(g.platform, 0); }, 1},
        {"TickDelay -5", [](Game& g) { TickDelay(g.platform, -5); }, 0},
        // 79872 data bytes at 88200 bytes a second: 905.6 ms, rounded up.
        {"sound 16 waiting", [](Game& g) { PlayWave(g.platform, g.wave, 16, "SOUND", 0); }, 906},
        {"sound 16 in the background",
         [](Game& g) { PlayWave(g.platform, g.wave, 16, "SOUND", 1); }, 0},
        {"sound 99, not in the catalogue",
         [](Game& g) { PlayWave(g.platform, g.wave, 99, "SOUND", 0); }, 0},
    };
    for (const Case& c : cases) {
        ClickableHandler(c.body);
        const std::int64_t before = run->platform.clock;
        run->Click("OKBtn");
        EXPECT_EQ(run->platform.clock - before, c.advance) << c.what;
    }
    EXPECT_EQ(run->Print({"Sounds"}), R"j({"Sounds": [[16, 0], [16, 1], [99, 0]]})j");
}

TEST_F(EventsTest, ASoundIsListedBeforeTheKeysHandledAtItsPump) {
    ClickableHandler([](Game& game) {
        PlayWave(game.platform, game.wave, 16, "SOUND", 1);
        PlayWave(game.platform, game.wave, 20, "SOUND");
    });
    recorder->onKey = [&](int) { PlayWave(run->game.platform, run->game.wave, 17, "SOUND", 1); };
    run->Queue(32);
    run->Click("OKBtn");
    EXPECT_EQ(run->Print({"Sounds"}), R"j({"Sounds": [[16, 1], [17, 1], [20, 7]]})j");
}

}  // namespace
}  // namespace drownlight::testing
