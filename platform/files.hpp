// Files the program keeps for the player (the settings, recordings, state logs), written so that
// neither a crash, a full disk, another copy of the game nor a link planted in the folder can
// lose or misdirect them. Every system's own calls live in files.cpp, behind these few
// procedures: a port adds its branch there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drownlight::files {

// The temporary a file is written to before it takes its place: one name per destination, in
// the destination's folder, so a save cut short leaves at most this one file, which the next
// save of that destination removes.
std::string TemporaryOf(const std::string& path);

// The beginning of a plain file, at most `limit` bytes; nothing when it is missing, is not a
// plain file (a folder, a pipe, a device) or cannot be read.
std::optional<std::string> ReadBeginning(const std::string& path, std::size_t limit);

// A whole plain file of at most `limit` bytes. False with the reason in words when it is
// missing, not a plain file, larger than the limit ("too large") or cannot be read.
bool ReadWhole(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
               std::string& error);

// A plain file the player made read-only gets its owner's write permission back. A link is
// left alone, and so is whatever it points to: a file outside the folder is not ours to change.
void MakeWritable(const std::string& path);

// The folder and the folders above it, made when missing. False with the reason.
bool MakeFolder(const std::string& folder, std::string& error);

// Whether `path` could be written now: its folder exists and takes a new file (its temporary is
// made and removed again). False with the reason in words.
bool CanWrite(const std::string& path, std::string& error);

// Replaces `path` whole: the bytes go to its temporary, reach the disk, and the temporary is
// renamed over `path`. A link at `path` is replaced, never written through. False with the
// reason, and `path` as it was.
bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string& error);

// The plain files of a folder, by name (no links, no folders); empty when it cannot be read.
std::vector<std::string> PlainFiles(const std::string& folder);

// Removes a file of ours unless a program holds it open as an AppendFile (another copy of the
// game is still writing it). False when it is kept.
bool RemoveUnlessInUse(const std::string& path);

// A file written as it goes: each Append reaches the file at once (whatever becomes of the
// program, it holds everything appended); Sync waits until it is on the disk. Held open, it
// is marked in use (RemoveUnlessInUse leaves it alone).
class AppendFile {
  public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // A new file at `path`, which must not exist yet (never made through a link).
    bool Create(const std::string& path, std::string& error);
    // A new file holding `first` in place of whatever `path` was, put there in one step
    // through its temporary (as ReplaceWhole, without waiting for the disk).
    bool Replace(const std::string& path, std::span<const std::uint8_t> first, std::string& error);
    bool Append(std::span<const std::uint8_t> bytes, std::string& error);
    bool Sync(std::string& error);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    std::string folder_;  // synced too at the first Sync, so that the new name lasts
};

}  // namespace drownlight::files
