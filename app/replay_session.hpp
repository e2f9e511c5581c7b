// The desktop program's recording and playback: every run is recorded (to --record FILE, or
// else to the user's data folder as the last game), or, with --replay FILE, a recording is
// played back in the window. --state-log FILE writes the whole state after every tick and at the
// end, as drownlight-sim's dump does, for comparing a run with its playback.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/replay/replay_file.hpp"

namespace drownlight {

class SdlPlatform;

struct ReplayOptions {
    std::string record;  // where the run is recorded; empty: the last game's file
    std::string replay;  // a recording to play back instead of playing
    std::string stateLog;
    std::string settingsDir;  // where CFG.INI lives; empty: the working directory
};

// $XDG_DATA_HOME/drownlight/last.replay, or ~/.local/share/drownlight/last.replay; empty when
// neither folder is known.
std::string LastReplayPath();

class ReplaySession {
  public:
    // Reads and checks the recording to play, before any window opens. False with a one-line
    // message when it cannot be played.
    bool Prepare(const ReplayOptions& options, std::string& error);
    // Runs the program on the open window layer, recording it or playing the recording back;
    // returns the exit status.
    int Run(SdlPlatform& platform);

  private:
    int Record(SdlPlatform& platform);
    int Play(SdlPlatform& platform);

    ReplayOptions options_;
    std::optional<replay::Recording> recording_;
};

}  // namespace drownlight
