#include "app/replay_session.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/command_line.hpp"
#include "app/program.hpp"
#include "app/scenario.hpp"
#include "platform/replay/replay_player.hpp"
#include "platform/replay/replay_recorder.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/stop_signals.hpp"
#include "platform/system/paths.hpp"
#include "platform/system/user_folders.hpp"

namespace drownlight {

namespace {

constexpr const char* kReplayCaption = "Drownlight - replay";

// Writes the program's state, one JSON line after every tick and one at the end.
class StateLog {
  public:
    StateLog(const std::string& path, Program& program, Platform& platform)
        : program_(program), platform_(platform) {
        if (!path.empty()) file_.open(PathOf(path), std::ios::binary | std::ios::trunc);
    }
    void Write() {
        if (!file_.is_open()) return;
        world_.clock = platform_.NowMs();
        file_ << DumpJson(program_, world_) << '\n';
    }

  private:
    std::ofstream file_;
    Program& program_;
    Platform& platform_;
    HeadlessPlatform world_;  // the clock as the dump reports it; no sounds or messages are kept
};

LoopHooks Hooks(Program& program, StateLog& log) {
    // A stop signal is a close request, taken between the program's handlers.
    return {[&program] {
                if (StopSignal() != 0) program.OnCloseRequest();
                return program.Finished();
            },
            [&program] { return program.TimerInterval(); },
            [&program, &log] {
                program.Tick();
                log.Write();
            }};
}

}  // namespace

std::string LastReplayPath() {
    std::string folder = KnownUserFolder(UserFolder::Data);
    if (folder.empty())
        folder = GameFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share");
    return folder.empty() ? folder : folder + "/last.replay";
}

bool ReplaySession::Prepare(const ReplayOptions& options, std::string& error) {
    options_ = options;
    if (options.replay.empty()) return true;
    try {
        recording_ = replay::Load(options.replay);
    } catch (const replay::ReplayError& e) {
        error = options.replay + ": " + e.what();
        return false;
    }
    return true;
}

int ReplaySession::Run(SdlPlatform& platform) {
    return recording_ ? Play(platform) : Record(platform);
}

int ReplaySession::Play(SdlPlatform& platform) {
    platform.SetCaption(kReplayCaption);
    platform.TakeKeysFromEveryWindow();
    ReplayPlayer player(platform, std::move(*recording_));
    Program program(player);
    StateLog log(options_.stateLog, program, platform);
    program.Start();
    player.Run(Hooks(program, log));
    log.Write();
    if (!player.Fault().empty()) {
        std::fprintf(stderr, "drownlight: %s: %s\n", options_.replay.c_str(),
                     player.Fault().c_str());
        return 2;
    }
    return 0;
}

int ReplaySession::Record(SdlPlatform& platform) {
    ReplayRecorder recorder(platform);
    Program program(recorder);
    program.game.settingsDir = options_.settingsDir;
    StateLog log(options_.stateLog, program, platform);
    program.Start();
    recorder.Run(Hooks(program, log));
    log.Write();

    // The last game's folder is made on first use; a recording that cannot be kept costs the
    // player nothing but a line on standard error.
    const std::string path = options_.record.empty() ? LastReplayPath() : options_.record;
    if (path.empty()) return 0;
    std::string error;
    if (options_.record.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(PathOf(path).parent_path(), ec);
    }
    if (!replay::Save(path, recorder.FileBytes(), error))
        std::fprintf(stderr, "drownlight: cannot keep the recording in %s: %s\n", path.c_str(),
                     error.c_str());
    return 0;
}

}  // namespace drownlight
