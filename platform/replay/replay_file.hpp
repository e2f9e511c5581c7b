// The replay file: a recording of everything the game took from the window layer, in the order
// it took it, written in parts as the run goes. docs/replay-format.md describes the bytes; this
// is their one reader and writer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace drownlight::replay {

inline constexpr char kMagic[8] = {'D', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
// 2: written in parts as the run goes, with games, message boxes and saves recorded. Version 1
// files (one stream part and the summary, written at the end) are still read.
inline constexpr std::uint16_t kFormatVersion = 2;
inline constexpr std::uint16_t kOldestFormatVersion = 1;
// Far beyond any game: a ten-minute game takes some tens of kilobytes.
inline constexpr std::size_t kMaxFileBytes = 256u << 20;
inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
inline constexpr std::size_t kMaxScreenName = 32;
inline constexpr std::size_t kMaxFileName = 255;

// A file that cannot be played: the message is one line that says why.
class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The record kinds of the stream. Ticks and events carry the milliseconds since the record
// before them (for playing back at the recorded speed); answers carry what the window layer
// answered.
enum class Tag : std::uint8_t {
    Tick = 1,
    Key,
    Click,
    Close,
    Pump,  // an event pump that handed over events; they follow, then PumpEnd
    PumpEnd,
    PumpEmpty,  // an event pump that handed over nothing
    Draw32,     // a random draw that is a whole number of 2^-32: that number
    Draw64,     // any other draw: the double's bits
    JoyPresent,
    JoyAbsent,
    JoyFail,  // the joystick could not be read
    JoySame,  // the same reading as the last one
    JoyRead,
    RepeatYes,  // key repeat accepted or refused
    RepeatNo,
    PointerYes,  // pointer placement done or refused
    PointerNo,
    Settings,   // a later read of the settings file (the first is in its own section)
    FocusLost,  // the play field lost the focus or was minimised (the game may pause)
    // From version 2.
    MessageBox,  // a message box, with how long it was up
    SavedYes,    // the settings file was saved, or could not be
    SavedNo,
};
// The last tag a version of the format knows.
Tag LastTag(std::uint16_t version);

struct Header {
    std::uint64_t rules = 0;  // the fingerprint of the rules' build that recorded it
    std::int32_t desktopWidthTwips = 0;
    std::int32_t desktopHeightTwips = 0;
    std::int32_t twipsPerPixelX = 15;
    std::int32_t twipsPerPixelY = 15;
};

// A game of the run, as far as it went: written when it ends, and every few seconds while it
// runs, so that a list of recordings can say what each holds without playing it.
struct GameSummary {
    std::uint64_t number = 0;  // its place in the run, from 1
    bool over = false;         // it has ended
    std::int64_t started = 0;  // when it began, seconds since 1970 UTC
    std::int64_t score = 0;
    std::int64_t level = 0;  // the highest level it reached
    std::uint64_t ticks = 0;
    std::uint64_t lengthMs = 0;
    bool operator==(const GameSummary&) const = default;
};

struct Recording {
    std::uint16_t version = kFormatVersion;
    Header header;
    std::optional<SettingsText> startingSettings;  // none when the game never read them
    std::vector<std::uint8_t> stream;              // the records
    std::uint64_t records = 0;
    std::uint64_t ticks = 0;
    std::uint64_t lengthMs = 0;  // the sum of the records' milliseconds
    // What the file says besides the records.
    std::vector<GameSummary> games;       // the game summaries, in the file's order
    std::optional<std::size_t> showFrom;  // a game's file: where its game begins in the stream
    std::string shownName;                // ... and the name the file was given
    bool ended = false;                   // the run's end is recorded
    bool cut = false;  // the file ends inside a part: only the whole parts before it count
};

// The fingerprint of the rules this program was built from, and the files it covers.
std::uint64_t RulesFingerprint();
const std::vector<std::string>& RulesFingerprintFiles();
// As the program shows it: 16 hex digits.
std::string FingerprintText(std::uint64_t rules);

// ---- Writing a file part by part (a run recorded as it goes).
// The magic, the version, the header and the settings the game started with.
std::vector<std::uint8_t> FileStart(const Header& header,
                                    const std::optional<SettingsText>& startingSettings);
void PutStreamPart(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> records);
void PutGamePart(std::vector<std::uint8_t>& out, const GameSummary& game);
// Where a game's own file starts showing: the game's number, and the file's name then.
void PutShowPart(std::vector<std::uint8_t>& out, std::uint64_t game, const std::string& name);
// The run's end: the whole stream's counts.
void PutDonePart(std::vector<std::uint8_t>& out, const Recording& recording);

// What a stream holds: its records, ticks and milliseconds, and the event pumps still open at
// its end. Throws ReplayError for a record it cannot read.
struct StreamCounts {
    std::uint64_t records = 0;
    std::uint64_t ticks = 0;
    std::uint64_t lengthMs = 0;
    int openPumps = 0;
};
StreamCounts CountStream(std::span<const std::uint8_t> stream, std::uint16_t version);

// A part of any four-letter name with its length and check, as crafted files need (the tests,
// the fuzzer).
void PutNamedPart(std::vector<std::uint8_t>& out, std::string_view name,
                  std::span<const std::uint8_t> payload);

// The whole file of a recording held in memory.
std::vector<std::uint8_t> Encode(const Recording& recording);
// A whole file, checked to its last byte (parts, checks, versions, every record) before
// anything is played. A file that ends inside a part keeps its whole parts (`cut`). Throws
// ReplayError.
Recording Decode(std::span<const std::uint8_t> bytes, std::uint64_t rules = RulesFingerprint());
// Reads and decodes a file. Throws ReplayError.
Recording Load(const std::string& path);

// What a file says of itself without playing it: its header, its last game summary, whether it
// is whole. The rules are not checked and the records are not read. Throws ReplayError.
struct FileSummary {
    std::uint16_t version = kFormatVersion;
    Header header;
    std::optional<GameSummary> game;  // the last game summary in the file
    std::optional<std::uint64_t> shownGame;
    std::string shownName;
    bool ended = false;
    bool cut = false;
};
FileSummary Summarize(std::span<const std::uint8_t> bytes);

// Appending records.
class StreamWriter {
  public:
    explicit StreamWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Put(Tag tag) { Byte(static_cast<std::uint8_t>(tag)); }
    void Varint(std::uint64_t value);
    void Signed(std::int64_t value);  // zigzag
    void Fixed(std::uint64_t value, int bytes);
    void Text(const std::string& text);
    void SettingsRead(const SettingsText& read);
    void Draw(double r);
    void Reading(const JoystickReading& reading);

  private:
    std::vector<std::uint8_t>& out_;
};

// Reading records; every read is checked and throws ReplayError past the end or on a value
// out of its range. Tags past `lastTag` (the recording's version's last) are unknown.
class StreamReader {
  public:
    explicit StreamReader(std::span<const std::uint8_t> data, Tag lastTag = LastTag(kFormatVersion))
        : data_(data), lastTag_(lastTag) {}
    bool AtEnd() const { return at_ >= data_.size(); }
    std::size_t Offset() const { return at_; }
    Tag PeekTag() const;
    Tag TakeTag();
    std::uint8_t Byte();
    std::uint64_t Varint(std::uint64_t max = UINT64_MAX);
    std::int64_t Signed(std::int64_t min, std::int64_t max);
    std::uint64_t Fixed(int bytes);
    std::string Text(std::size_t maxBytes);
    SettingsText SettingsRead();
    double Draw(Tag tag);
    JoystickReading Reading();

  private:
    std::span<const std::uint8_t> data_;
    Tag lastTag_;
    std::size_t at_ = 0;
};

bool IsTimed(Tag tag);  // ticks and events: they carry their milliseconds
// The most a record's milliseconds say (49 days): a longer pause is kept as this.
inline constexpr std::uint64_t kMaxRecordMs = UINT32_MAX;

// An event as recorded: a key, a click on element `index` of the screen named `screen`, or a
// close request.
struct Event {
    Tag tag = Tag::Key;
    std::uint64_t ms = 0;
    int key = 0;
    std::string screen;
    int index = 0;
};
// The rest of a timed record whose tag has been taken.
Event ReadTimed(StreamReader& in, Tag tag);
void WriteEvent(StreamWriter& out, const Event& event);

}  // namespace drownlight::replay
