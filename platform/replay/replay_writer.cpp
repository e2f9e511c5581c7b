/*
 * Writes a recording into its file in parts. Start puts the file's start into pending_ once, and
 * Stream adds only the stream bytes past written_. Show, Game and Done add their marks, and Flush
 * hands all of pending_ over in one write.
 */
#include "platform/replay/replay_writer.hpp"

#include <algorithm>

namespace drownlight::replay {

bool FileWriter::Create(const std::string& path, std::string& error) {
    path_ = path;
    return file_.Create(path, error);
}

void FileWriter::Start(const Recording& recording) {
    if (started_) return;
    started_ = true;
    pending_ = FileStart(recording.header, recording.startingSettings);
}

void FileWriter::Stream(const Recording& recording, std::size_t upTo) {
    Start(recording);
    upTo = std::min(upTo, recording.stream.size());
    // A smaller or repeated upTo adds nothing: with written_ 100, upTo 80 returns at once, and
    // upTo 150 adds bytes 100 to 149.
    if (upTo <= written_) return;
    PutStreamPart(pending_, std::span(recording.stream).subspan(written_, upTo - written_));
    written_ = upTo;
}

void FileWriter::Show(const Recording& recording, std::uint64_t game, const std::string& name) {
    Start(recording);
    PutShowPart(pending_, game, name);
}

void FileWriter::Game(const Recording& recording, const GameSummary& game) {
    Start(recording);
    PutGamePart(pending_, game);
}

void FileWriter::Done(const Recording& recording) {
    Stream(recording, recording.stream.size());
    PutDonePart(pending_, recording);
}

bool FileWriter::Flush(bool sync, std::string& error) {
    if (failed_) return false;
    bool ok = true;
    if (!pending_.empty()) {
        // A file made by Create is appended to; otherwise the pending bytes replace the file at
        // path_.
        ok = file_.IsOpen() ? file_.Append(pending_, error) : file_.Replace(path_, pending_, error);
        pending_.clear();
    }
    if (ok && sync) ok = file_.Sync(error);
    // failed_ stays set, so every later Flush returns false at once.
    if (!ok) {
        failed_ = true;
        file_.Close();
    }
    return ok;
}

}  // namespace drownlight::replay
