// Keeps a run's recording on disk as it is played, so that whatever ends the program (a crash,
// a kill, a lost display, a power cut) the files hold the run up to their last flush: every
// few seconds, and at every game's end with a wait for the disk. With --record FILE the whole
// run goes to FILE; otherwise each game goes to a file of its own in the kept games' folder,
// holding the run up to it (so that it plays exactly) and shown from the game's first step,
// and the folder is pruned to the latest and the best games.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/game.hpp"
#include "platform/replay/replay_recorder.hpp"
#include "platform/replay/replay_writer.hpp"

namespace drownlight {

struct KeepOptions {
    std::string record;       // the whole run into this file ...
    std::string gamesFolder;  // ... or else each game into a file of its own here
    int keepLast = 20;
    int keepBest = 10;
    std::function<std::int64_t()> now;  // the wall clock, seconds since 1970
};

// How often what was recorded reaches the files during play.
inline constexpr std::int64_t kFlushEveryMs = 2000;

// Checks, before anything opens, that the files named on the command line can be written
// (false with the message) and that the kept games' folder can be: when it cannot, `say` is
// told once and the games are not kept (its name is cleared), and the game plays on.
bool CheckDestinations(KeepOptions& options, const std::string& stateLog,
                       const std::function<void(const std::string&)>& say, std::string& error);

class RunKeeper {
  public:
    // `say` is told, once each, of a file that cannot be written.
    RunKeeper(ReplayRecorder& recorder, const Game& game, KeepOptions options,
              std::function<void(const std::string&)> say);
    ~RunKeeper();

    // After the program's start and after every step of the run: the games' files begin and
    // end with their games, and every kFlushEveryMs what was recorded is written.
    void Step();
    // The run has ended: its end is written and the files reach the disk.
    void End();

  private:
    void BeginGame();
    void EndGame(bool runEnds);
    replay::GameSummary Summary(bool over) const;
    void Flush(bool sync);
    void Write(replay::FileWriter& file, bool sync);

    ReplayRecorder& recorder_;
    const Game& game_;
    KeepOptions options_;
    std::function<void(const std::string&)> say_;
    std::unique_ptr<replay::FileWriter> runFile_;
    std::unique_ptr<replay::FileWriter> gameFile_;
    bool gamesFailed_ = false;
    bool flushed_ = false;  // the first step has been written
    std::int64_t lastFlushMs_ = 0;
    // The game under way.
    bool inGame_ = false;
    std::uint64_t number_ = 0;
    std::int64_t started_ = 0;
    std::int32_t highestLevel_ = 0;
    std::uint64_t ticksBefore_ = 0, msBefore_ = 0;  // the run's counts when it began
    std::uint64_t stepTicks_ = 0, stepMs_ = 0;      // ... and when the last step began
};

}  // namespace drownlight
