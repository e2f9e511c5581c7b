// The browser's program: the game on the web window layer. The run is recorded and its games are
// kept as the desktop keeps them (app/replay_keeper.hpp: a file per game, holding the run up to
// it and shown from the game's start, the folder pruned to the latest and the best), in a folder
// of Emscripten's in-memory files that the page keeps in the browser's storage; or, when the page
// was given a recording to play, that recording is played back as `drownlight --replay` plays
// it. The page (index.html) loads it.
#include <emscripten.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "app/replay_keeper.hpp"
#include "app/replay_library.hpp"
#include "app/scenario.hpp"
#include "app/scenario_json.hpp"
#include "platform/replay/replay_player.hpp"
#include "platform/replay/replay_recorder.hpp"
#include "platform/web/web_platform.hpp"

// The page's side (index.html, Module.page).
// clang-format off
EM_JS(void, dl_ended, (int playback, const char* fault),
      { Module.page.ended(playback !== 0, UTF8ToString(fault)); });
EM_JS(int, dl_recording_size, (), {
    const bytes = Module.page.recordingToPlay();
    return bytes ? bytes.length : -1;
});
EM_JS(void, dl_recording_bytes, (void* into), { HEAPU8.set(Module.page.recordingToPlay(), into); });
EM_JS(void, dl_recording_refused, (const char* why),
      { Module.page.recordingRefused(UTF8ToString(why)); });
EM_JS(void, dl_say, (const char* text), { Module.page.say(UTF8ToString(text)); });
EM_JS(void, dl_games_changed, (), { Module.page.gamesChanged(); });
EM_JS(int, dl_state_log_wanted, (), { return Module.page.stateLogWanted() ? 1 : 0; });
EM_JS(void, dl_state_log, (const char* line, int gameKept),
      { Module.page.stateLog(UTF8ToString(line), gameKept !== 0); });
// clang-format on

namespace {

using drownlight::Program;

// Where the kept games are, in the page's in-memory files (the page fills it from the browser's
// storage before the program starts, and keeps what is there after each game).
constexpr const char* kKeptFolder = "/kept";
// Fewer than the desktop keeps: the browser's storage for a page is a few megabytes.
constexpr int kKeepLast = 10;
constexpr int kKeepBest = 5;

// For the page's tests: the whole state after every tick (and when a kept game ends, and at a
// playback's end), as the desktop's --state-log writes it.
class StateLog {
  public:
    explicit StateLog(drownlight::Platform& clock) : clock_(clock) {}
    // `gameKept`: the state a kept game's file ends with.
    void Write(Program& program, bool gameKept = false) {
        if (!wanted_) return;
        world_.clock = clock_.NowMs();
        dl_state_log(drownlight::DumpJson(program, world_).c_str(), gameKept ? 1 : 0);
    }

  private:
    drownlight::Platform& clock_;
    drownlight::HeadlessPlatform world_;  // the clock as the dump reports it
    bool wanted_ = dl_state_log_wanted() != 0;
};

Program* g_program = nullptr;

// The recording the page was asked to play, checked whole before anything runs; none when there
// is none or when it cannot be played (the page then says why and the game starts as usual).
std::optional<drownlight::replay::Recording> RecordingToPlay() {
    const int size = dl_recording_size();
    if (size < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0) dl_recording_bytes(bytes.data());
    try {
        return drownlight::replay::Decode(bytes);
    } catch (const drownlight::replay::ReplayError& e) {
        dl_recording_refused(e.what());
        return std::nullopt;
    }
}

void Play(drownlight::WebPlatform& platform, drownlight::replay::Recording recording) {
    platform.TakeKeysFromEveryScreen();  // Escape ends the playback wherever it is pressed
    const bool cut = recording.cut;
    static drownlight::ReplayPlayer player(platform, std::move(recording),
                                           {.paced = true, .fromShow = true});
    static Program program(player);
    static StateLog log(platform);
    g_program = &program;
    program.Start();
    player.Run({[] { return program.Finished(); }, [] { return program.TimerInterval(); },
                [] {
                    program.Tick();
                    log.Write(program);
                }});
    log.Write(program);
    std::string fault = player.Fault();
    if (fault.empty() && cut && !player.Stopped())
        fault = "the recording is cut short: played up to its last whole part";
    dl_ended(1, fault.c_str());
}

void Say(const std::string& text) {
    dl_say(text.c_str());
}

void Record(drownlight::WebPlatform& platform) {
    static drownlight::ReplayRecorder recorder(platform);
    static Program program(recorder);
    static StateLog log(platform);
    drownlight::KeepOptions options{.record = {},
                                    .gamesFolder = kKeptFolder,
                                    .keepLast = kKeepLast,
                                    .keepBest = kKeepBest,
                                    .now = [] { return std::int64_t{std::time(nullptr)}; }};
    std::string error;
    drownlight::CheckDestinations(options, {}, Say, error);
    static drownlight::RunKeeper keeper(recorder, program.game, options, Say);
    // A game is under way as the keeper sees it; when one ends, its file is whole.
    static bool inGame = false;
    recorder.SetBoundaryHook([] {
        keeper.Step();
        const bool now =
            program.game.playFld.Loaded && program.game.state.GameOver == drownlight::False;
        if (inGame && !now) {
            log.Write(program, true);
            dl_games_changed();
        }
        inGame = now;
    });
    g_program = &program;
    program.Start();
    keeper.Step();
    recorder.Run({[] { return program.Finished(); }, [] { return program.TimerInterval(); },
                  [] {
                      program.Tick();
                      log.Write(program);
                  }});
    keeper.End();
    dl_games_changed();
    dl_ended(0, "");
}

}  // namespace

// For the page's tests: the whole state now, as drownlight-sim's dump prints it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* drownlight_state() {
    static std::string text;
    static drownlight::HeadlessPlatform world;
    text = g_program ? drownlight::DumpJson(*g_program, world) : "null";
    return text.c_str();
}

// The kept games for the page's list, the earliest first, as JSON: each file's name, and what
// its game summary says (when it began, seconds since 1970; score; highest level; whether it
// ended; its length in seconds), or why it cannot be read.
extern "C" EMSCRIPTEN_KEEPALIVE const char* drownlight_kept_games() {
    namespace json = drownlight::scenario;
    static std::string text;
    std::vector<std::string> games;
    for (const drownlight::KeptGame& kept : drownlight::KeptGames(kKeptFolder)) {
        json::Members m = {{"name", json::Str(kept.name)},
                           {"started", json::Num(kept.Started())},
                           {"score", json::Num(kept.Score())}};
        if (kept.summary && kept.summary->game) {
            const drownlight::replay::GameSummary& g = *kept.summary->game;
            m.emplace_back("level", json::Num(g.level));
            m.emplace_back("over", json::Bool(g.over));
            m.emplace_back("seconds", json::Num(static_cast<long long>(g.lengthMs / 1000)));
        }
        m.emplace_back("problem", json::Str(kept.problem));
        games.push_back(json::Obj(m));
    }
    text = json::Arr(games);
    return text.c_str();
}

int main() {
    // It outlives main's frame: the page keeps calling into it while the loop sleeps.
    static drownlight::WebPlatform platform;
    platform.Open();
    if (auto recording = RecordingToPlay()) {
        Play(platform, std::move(*recording));
    } else {
        Record(platform);
    }
    return 0;
}
