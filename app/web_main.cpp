// The browser's program: the game on the web window layer. Every game is recorded as the desktop
// records its runs, and kept in the browser's storage when it ends (or when the page goes away
// during it); or, when the page was given a recording to play, that recording is played back,
// as `drownlight --replay` does. The page (index.html) loads it.
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "app/scenario.hpp"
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
EM_JS(void, dl_keep_game, (const void* bytes, int size, int number, int score, int level, int over),
      { Module.page.keepGame(HEAPU8.slice(bytes, bytes + size), number, score, level, over !== 0); });
EM_JS(int, dl_state_log_wanted, (), { return Module.page.stateLogWanted() ? 1 : 0; });
EM_JS(void, dl_state_log, (const char* line), { Module.page.stateLog(UTF8ToString(line)); });
// clang-format on

namespace {

using drownlight::Program;

// For the page's tests: the whole state after every tick (and after a kept game, and at a
// playback's end), as the desktop's --state-log writes it.
class StateLog {
  public:
    explicit StateLog(drownlight::Platform& clock) : clock_(clock) {}
    void Write(Program& program) {
        if (!wanted_) return;
        world_.clock = clock_.NowMs();
        dl_state_log(drownlight::DumpJson(program, world_).c_str());
    }

  private:
    drownlight::Platform& clock_;
    drownlight::HeadlessPlatform world_;  // the clock as the dump reports it
    bool wanted_ = dl_state_log_wanted() != 0;
};

// The games of the run as they begin and end; each one that ends (or is under way when the page
// goes away) is kept as the recording of the run up to then.
class GameKeeper {
  public:
    GameKeeper(drownlight::ReplayRecorder& recorder, Program& program, StateLog& log)
        : recorder_(recorder), program_(program), log_(log) {}

    // Looked at between the program's handlers.
    void Look() {
        const bool playing = Playing();
        if (playing && !playing_) ++number_;
        if (!playing && playing_) Keep(true);
        playing_ = playing;
    }
    // The page is going away: a game under way is kept as far as it went.
    void KeepUnfinished() {
        if (Playing()) Keep(false);
    }

  private:
    // A game is under way while the play field shows (it is loaded, hidden, with the title).
    bool Playing() const { return program_.game.playFld.Loaded && program_.game.playFld.Visible; }
    void Keep(bool over) {
        const std::vector<std::uint8_t> file = recorder_.FileBytes();
        const auto& state = program_.game.state;
        dl_keep_game(file.data(), static_cast<int>(file.size()), number_, state.Score, state.Level,
                     over ? 1 : 0);
        if (over) log_.Write(program_);
    }

    drownlight::ReplayRecorder& recorder_;
    Program& program_;
    StateLog& log_;
    bool playing_ = false;
    int number_ = 0;
};

GameKeeper* g_keeper = nullptr;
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
    static drownlight::ReplayPlayer player(platform, std::move(recording));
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
    dl_ended(1, player.Fault().c_str());
}

void Record(drownlight::WebPlatform& platform) {
    static drownlight::ReplayRecorder recorder(platform);
    static Program program(recorder);
    static StateLog log(platform);
    static GameKeeper keeper(recorder, program, log);
    g_keeper = &keeper;
    g_program = &program;
    program.Start();
    recorder.Run({[] {
                      keeper.Look();
                      return program.Finished();
                  },
                  [] { return program.TimerInterval(); },
                  [] {
                      program.Tick();
                      log.Write(program);
                      keeper.Look();
                  }});
    keeper.Look();
    dl_ended(0, "");
}

}  // namespace

// The page is going away (pagehide): the game under way is kept.
extern "C" EMSCRIPTEN_KEEPALIVE void drownlight_keep_game() {
    if (g_keeper) g_keeper->KeepUnfinished();
}

// For the page's tests: the whole state now, as drownlight-sim's dump prints it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* drownlight_state() {
    static std::string text;
    static drownlight::HeadlessPlatform world;
    text = g_program ? drownlight::DumpJson(*g_program, world) : "null";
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
