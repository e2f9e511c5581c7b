// A recording written into its file as the run goes: the file's start and the stream's parts as
// they grow, the marks of games, and the run's end. What is added gathers in memory and reaches
// the file in one write at each Flush, so the file always ends at a whole part: whatever
// becomes of the program, it is a recording of the run up to its last flush.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/replay/replay_file.hpp"

namespace drownlight::replay {

class FileWriter {
  public:
    // A new file at `path`, made now; false with the reason when it cannot be (it exists, say).
    bool Create(const std::string& path, std::string& error);
    // A file that takes the place of `path` at the first Flush.
    void Replace(const std::string& path) { path_ = path; }
    const std::string& Path() const { return path_; }

    // The stream from where the file has reached up to `upTo` (the file's start, the header and
    // the settings, comes first).
    void Stream(const Recording& recording, std::size_t upTo);
    // The file's own game begins here: a playback in the window shows it from this point.
    void Show(const Recording& recording, std::uint64_t game, const std::string& name);
    void Game(const Recording& recording, const GameSummary& game);
    // The run's end, after the rest of the stream.
    void Done(const Recording& recording);
    // What was added reaches the file; with `sync`, the disk too. False with the reason (and
    // nothing more is written to that file).
    bool Flush(bool sync, std::string& error);
    bool Failed() const { return failed_; }

  private:
    void Start(const Recording& recording);

    std::string path_;
    files::AppendFile file_;
    bool started_ = false;
    std::size_t written_ = 0;  // stream bytes added so far
    std::vector<std::uint8_t> pending_;
    bool failed_ = false;
};

}  // namespace drownlight::replay
