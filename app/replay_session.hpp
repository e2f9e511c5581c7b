// The desktop program's recording and playback: every run is recorded as it is played (to
// --record FILE, or else each game to the kept games' folder), or, with --replay, a recording
// is played back in the window. --state-log FILE writes the whole state after every tick and at
// the end, as drownlight-sim's dump does, for comparing a run with its playback.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/replay_keeper.hpp"
#include "platform/replay/replay_file.hpp"

namespace drownlight {

class SdlPlatform;

struct SessionOptions {
    KeepOptions keep;    // where the run is recorded
    std::string replay;  // a recording to play back instead: "best", "last" or a file
    std::string stateLog;
    std::string settingsDir;  // where CFG.INI lives; empty: the working directory
};

class ReplaySession {
  public:
    // Before any window opens: reads and checks the recording to play, or checks that the run
    // can be recorded where it is to be. False with a one-line message when it cannot go on
    // (a recording that cannot be played, a named file that cannot be written).
    bool Prepare(const SessionOptions& options, std::string& error);
    // Runs the program on the open window layer, recording it or playing the recording back;
    // returns the exit status.
    int Run(SdlPlatform& platform);

  private:
    int Record(SdlPlatform& platform);
    int Play(SdlPlatform& platform);

    SessionOptions options_;
    std::string replayPath_;
    std::optional<replay::Recording> recording_;
};

}  // namespace drownlight
