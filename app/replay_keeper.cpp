#include "app/replay_keeper.hpp"

#include <algorithm>
#include <utility>

#include "app/replay_library.hpp"
#include "platform/files.hpp"

namespace drownlight {

namespace {
// Games begun in one second get names told apart by a number; this many are tried.
constexpr int kNameTries = 100;
// The game's levels; Level reads one more once the mission is complete.
constexpr std::int32_t kLevels = 12;
}  // namespace

bool CheckDestinations(KeepOptions& options, const std::string& stateLog,
                       const std::function<void(const std::string&)>& say, std::string& error) {
    for (const std::string* path : {&std::as_const(options.record), &stateLog}) {
        if (path->empty() || files::CanWrite(*path, error)) continue;
        error = "cannot write " + *path + ": " + error;
        return false;
    }
    if (!options.record.empty()) return true;
    std::string why;
    if (options.gamesFolder.empty()) {
        why = "there is no folder for them (neither XDG_DATA_HOME nor HOME is set)";
    } else if (!files::MakeFolder(options.gamesFolder, why) ||
               !files::CanWrite(options.gamesFolder + "/.drownlight-check", why)) {
        why = options.gamesFolder + " cannot be written: " + why;
    }
    if (!why.empty()) {
        say("games are not kept: " + why);
        options.gamesFolder.clear();
    }
    return true;
}

RunKeeper::RunKeeper(ReplayRecorder& recorder, const Game& game, KeepOptions options,
                     std::function<void(const std::string&)> say)
    : recorder_(recorder), game_(game), options_(std::move(options)), say_(std::move(say)) {
    if (!options_.record.empty()) {
        runFile_ = std::make_unique<replay::FileWriter>();
        runFile_->Replace(options_.record);
        options_.gamesFolder.clear();  // a run recorded whole keeps no games besides
    }
    lastFlushMs_ = recorder_.NowMs();
}

RunKeeper::~RunKeeper() = default;

void RunKeeper::Write(replay::FileWriter& file, bool sync) {
    if (file.Failed()) return;
    std::string error;
    if (file.Flush(sync, error)) return;
    // Said once: a game's file that cannot be written (a full disk) ends the keeping of games
    // for the run; what was written plays up to its last whole part.
    if (&file == gameFile_.get()) {
        gamesFailed_ = true;
        say_("games are not kept from here on: cannot write " + file.Path() + ": " + error);
    } else {
        say_("cannot keep the recording in " + file.Path() + ": " + error);
    }
}

void RunKeeper::Flush(bool sync) {
    const replay::Recording& recording = recorder_.Recording();
    if (runFile_) {
        runFile_->Stream(recording, recording.stream.size());
        Write(*runFile_, sync);
    }
    if (gameFile_) {
        gameFile_->Stream(recording, recording.stream.size());
        gameFile_->Game(recording, Summary(false));
        Write(*gameFile_, sync);
    }
    lastFlushMs_ = recorder_.NowMs();
}

replay::GameSummary RunKeeper::Summary(bool over) const {
    const replay::Recording& recording = recorder_.Recording();
    replay::GameSummary summary;
    summary.number = number_;
    summary.over = over;
    summary.started = started_;
    summary.score = game_.state.Score;
    summary.level = std::min(highestLevel_, kLevels);
    summary.ticks = recording.ticks - ticksBefore_;
    summary.lengthMs = recording.lengthMs - msBefore_;
    return summary;
}

void RunKeeper::BeginGame() {
    inGame_ = true;
    ++number_;
    started_ = options_.now ? options_.now() : 0;
    highestLevel_ = game_.state.Level;
    ticksBefore_ = stepTicks_;
    msBefore_ = stepMs_;
    if (options_.gamesFolder.empty() || gamesFailed_) return;
    // A name of its own (a game begun in the same second as another gets a number), never
    // taking the place of a file that is there.
    auto file = std::make_unique<replay::FileWriter>();
    std::string error;
    bool made = false;
    std::string name;
    for (int tie = 0; tie < kNameTries && !made; ++tie) {
        name = GameFileName(started_, tie);
        made = file->Create(options_.gamesFolder + "/" + name, error);
    }
    if (!made) {
        gamesFailed_ = true;
        say_("games are not kept: cannot make a file in " + options_.gamesFolder + ": " + error);
        return;
    }
    // The run up to the step that began the game, then the game.
    const replay::Recording& recording = recorder_.Recording();
    file->Stream(recording, recorder_.LastStepStart());
    file->Show(recording, number_, name);
    gameFile_ = std::move(file);
}

void RunKeeper::EndGame(bool runEnds) {
    inGame_ = false;
    const replay::Recording& recording = recorder_.Recording();
    const replay::GameSummary summary = Summary(true);
    for (replay::FileWriter* file : {runFile_.get(), gameFile_.get()}) {
        if (!file) continue;
        file->Stream(recording, recording.stream.size());
        file->Game(recording, summary);
    }
    if (!gameFile_) return;
    if (runEnds) gameFile_->Done(recording);
    Write(*gameFile_, true);
    gameFile_.reset();
    PruneKeptGames(options_.gamesFolder, options_.keepLast, options_.keepBest);
}

void RunKeeper::Step() {
    const bool inGame = game_.playFld.Loaded && game_.state.GameOver == False;
    const bool began = inGame && !inGame_;
    if (began) BeginGame();
    if (inGame_) highestLevel_ = std::max(highestLevel_, game_.state.Level);
    if (!inGame && inGame_) {
        EndGame(false);
        Flush(true);
    } else if (began || !flushed_ || recorder_.NowMs() - lastFlushMs_ >= kFlushEveryMs) {
        Flush(false);
    }
    flushed_ = true;
    const replay::Recording& recording = recorder_.Recording();
    stepTicks_ = recording.ticks;
    stepMs_ = recording.lengthMs;
}

void RunKeeper::End() {
    if (inGame_) EndGame(true);
    if (runFile_) runFile_->Done(recorder_.Recording());
    Flush(true);
}

}  // namespace drownlight
