/*
 * Runs the desktop program either recording or playing back. Prepare, called before any window
 * opens, turns "best" or "last" into a kept game's path and loads that recording, or checks where
 * a new run will be recorded. Run then plays when a recording was loaded and records otherwise.
 * Both ways build a Program over a player or recorder, give it a StateLog and share loop hooks
 * that turn a stop signal into one stop request.
 */
#include "app/replay_session.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/command_line.hpp"
#include "app/program.hpp"
#include "app/replay_library.hpp"
#include "app/scenario.hpp"
#include "platform/files.hpp"
#include "platform/paths.hpp"
#include "platform/replay/replay_player.hpp"
#include "platform/replay/replay_recorder.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/stop_signals.hpp"
#include "platform/system/user_folders.hpp"

namespace drownlight {

namespace {

constexpr const char* kReplayCaption = "Drownlight - replay";

void Say(const std::string& line) {
    std::fprintf(stderr, "drownlight: %s\n", line.c_str());
}

// Writes the program's state, one JSON line after every tick and one at the end, into a file
// that takes the place of whatever was at the path (a link is replaced, never followed).
class StateLog {
  public:
    // An empty path leaves the file closed, so every Write does nothing; a failing Replace reports
    // once and also leaves it closed.
    StateLog(const std::string& path, Program& program, Platform& platform)
        : path_(path), program_(program), platform_(platform) {
        std::string error;
        if (!path.empty() && !file_.Replace(path, {}, error)) Failed(error);
    }
    void Write() {
        if (!file_.IsOpen()) return;
        // Only the clock of the headless world is used here, copied from the real platform before
        // each line.
        world_.clock = platform_.NowMs();
        const std::string line = DumpJson(program_, world_) + '\n';
        std::string error;
        if (!file_.Append(
                std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()), error))
            Failed(error);
    }

  private:
    // Closing after the first failure makes a broken log report once and then be skipped, while
    // the program runs on.
    void Failed(const std::string& error) {
        Say("cannot write the state log " + path_ + ": " + error);
        file_.Close();
    }
    std::string path_;
    files::AppendFile file_;
    Program& program_;
    Platform& platform_;
    HeadlessPlatform world_;  // the clock as the dump reports it; no sounds or messages are kept
};

// A stop signal is a close request, taken between the program's handlers: `stop` hands it on.
LoopHooks Hooks(Program& program, StateLog& log, const std::function<void()>& stop) {
    // While the stop signal stays non-zero, `sent` keeps the stop request from going out on every
    // later check.
    return {[&program, stop, sent = false]() mutable {
                if (StopSignal() != 0 && !sent) {
                    sent = true;
                    stop();
                }
                return program.Finished();
            },
            [&program] { return program.TimerInterval(); },
            [&program, &log] {
                // The tick runs before the write, so each line shows the state after its tick.
                program.Tick();
                log.Write();
            }};
}

}  // namespace

bool ReplaySession::Prepare(const SessionOptions& options, std::string& error) {
    options_ = options;
    if (options.replay.empty())
        return CheckDestinations(options_.keep, options.stateLog, Say, error);
    // This is checked before loading, so an unwritable log stops the run before any window opens.
    if (!options.stateLog.empty() && !files::CanWrite(options.stateLog, error)) {
        error = "cannot write " + options.stateLog + ": " + error;
        return false;
    }
    replayPath_ = options.replay;
    if (replayPath_ == "best" || replayPath_ == "last") {
        const std::string folder = options.keep.gamesFolder;
        if (folder.empty()) {
            error = "no kept games (neither XDG_DATA_HOME nor HOME is set)";
            return false;
        }
        // On no match PickKeptGame returns empty with its reason in `error`, which then gets the
        // folder appended.
        replayPath_ =
            PickKeptGame(KeptGames(folder), replayPath_, replay::RulesFingerprint(), error);
        if (replayPath_.empty()) {
            error += " in " + folder;
            return false;
        }
    }
    // A recording that cannot be read fails here, with its path in front of the reason.
    try {
        recording_ = replay::Load(replayPath_);
    } catch (const replay::ReplayError& e) {
        error = replayPath_ + ": " + e.what();
        return false;
    }
    return true;
}

int ReplaySession::Run(SdlPlatform& platform) {
    // `recording_` holds a value only when Prepare loaded a replay.
    return recording_ ? Play(platform) : Record(platform);
}

int ReplaySession::Play(SdlPlatform& platform) {
    platform.SetCaption(kReplayCaption);
    platform.TakeKeysFromEveryWindow();
    // This is read before the recording is handed to the player.
    const bool cut = recording_->cut;
    ReplayPlayer player(platform, std::move(*recording_), {.paced = true, .fromShow = true});
    Program program(player);
    StateLog log(options_.stateLog, program, platform);
    program.Start();
    player.Run(Hooks(program, log, [&player] { player.Stop(); }));
    // The end state is written once more after the loop ends.
    log.Write();
    if (!player.Fault().empty()) {
        Say(replayPath_ + ": " + player.Fault());
        return 2;
    }
    // The cut-short note is only given when playback was not stopped early, and never after a
    // fault.
    if (cut && !player.Stopped())
        Say(replayPath_ + ": the recording is cut short: played up to its last whole part");
    return 0;
}

int ReplaySession::Record(SdlPlatform& platform) {
    ReplayRecorder recorder(platform);
    Program program(recorder);
    // This is set before Start, which runs the program with it.
    program.game.settingsDir = options_.settingsDir;
    RunKeeper keeper(recorder, program.game, options_.keep, Say);
    recorder.SetBoundaryHook([&keeper] { keeper.Step(); });
    StateLog log(options_.stateLog, program, platform);
    program.Start();
    // The first Step comes after Start and before the loop; later Steps come from the recorder's
    // boundary hook.
    keeper.Step();
    recorder.Run(Hooks(program, log, [&recorder] { recorder.CloseRequest(); }));
    log.Write();
    // End runs once the loop is over and the last line is logged.
    keeper.End();
    return 0;
}

}  // namespace drownlight
