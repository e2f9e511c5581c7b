// The replay file: a recording of everything the game took from the window layer, in the order
// it took it. docs/replay-format.md describes the bytes; this is their one reader and writer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace drownlight::replay {

inline constexpr char kMagic[8] = {'D', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr std::uint16_t kFormatVersion = 1;
// Far beyond any game: a ten-minute game takes some tens of kilobytes.
inline constexpr std::size_t kMaxFileBytes = 256u << 20;
inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
inline constexpr std::size_t kMaxScreenName = 32;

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
};

struct Header {
    std::uint64_t rules = 0;  // the fingerprint of the rules' build that recorded it
    std::int32_t desktopWidthTwips = 0;
    std::int32_t desktopHeightTwips = 0;
    std::int32_t twipsPerPixelX = 15;
    std::int32_t twipsPerPixelY = 15;
};

struct Recording {
    Header header;
    std::optional<SettingsText> startingSettings;  // none when the game never read them
    std::vector<std::uint8_t> stream;              // the records
    std::uint64_t records = 0;
    std::uint64_t ticks = 0;
    std::uint64_t lengthMs = 0;  // the sum of the records' milliseconds
};

// The fingerprint of the rules this program was built from.
std::uint64_t RulesFingerprint();

// The whole file.
std::vector<std::uint8_t> Encode(const Recording& recording);
// A whole file, checked to its last byte (sections, checks, versions, every record) before
// anything is played. Throws ReplayError.
Recording Decode(std::span<const std::uint8_t> bytes, std::uint64_t rules = RulesFingerprint());
// Reads and decodes a file. Throws ReplayError.
Recording Load(const std::string& path);
// Writes a file whole or not at all (a temporary file renamed over the target). False with
// the reason when it cannot.
bool Save(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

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
// out of its range.
class StreamReader {
  public:
    explicit StreamReader(std::span<const std::uint8_t> data) : data_(data) {}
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
    std::size_t at_ = 0;
};

bool IsTimed(Tag tag);  // ticks and events: they carry their milliseconds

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
