/*
 * Reads and writes recording files: an eight-byte magic and a two-byte version, then a run of
 * parts, each a four-letter id, a four-byte length, its payload and a CRC-32 over all three.
 * Inside parts, StreamWriter and StreamReader encode numbers as little-endian fixed fields,
 * base-128 varints and zigzag signed values, and records as a tag byte followed by its fields.
 * Encode builds a whole file from a Recording through FileStart and the Put*Part writers. Decode
 * walks it back with PartReader: it takes the header and settings parts first, gathers the later
 * parts with ReadLaterParts, then reads the stream through CountStream to check it against its
 * summary. Summarize takes the same walk without keeping the stream.
 */
#include "platform/replay/replay_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/files.hpp"

namespace drownlight::replay {

namespace {

// A double's bits and back (std::bit_cast, which the browser build's library lacks).
std::uint64_t BitsOf(double value) {
    // Copying through memcpy gives the exact bit pattern, NaN and negative zero included, without
    // aliasing through a pointer cast.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
double DoubleOf(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The parts of a file: the header and the settings first, then the stream's parts, games and
// the mark where a game's file shows its game, in the order they were written, and the run's
// end last. Each has a plain name for messages.
struct PartKind {
    char id[4];
    const char* name;
};
// The ids are the first four bytes of each part; PartReader matches them byte by byte against
// these constants, and the rest of the file compares kinds by address.
constexpr PartKind kHead = {{'H', 'E', 'A', 'D'}, "header"};
constexpr PartKind kSettings = {{'C', 'O', 'N', 'F'}, "settings"};
constexpr PartKind kStream = {{'P', 'L', 'A', 'Y'}, "stream"};
constexpr PartKind kGame = {{'G', 'A', 'M', 'E'}, "game"};
constexpr PartKind kShow = {{'S', 'H', 'O', 'W'}, "show"};
constexpr PartKind kDone = {{'D', 'O', 'N', 'E'}, "summary"};

// Bits of the flag byte that starts a settings read: whether the folder was found, and whether
// text follows. Any other bit set makes the record damaged.
constexpr std::uint8_t kFolderFound = 1;
constexpr std::uint8_t kTextRead = 2;

// CRC-32 (the polynomial of zip and PNG), table-driven.
std::uint32_t Crc32(std::span<const std::uint8_t> data) {
    // Built once, on first use: entry n is n put through eight shift-and-xor steps of the
    // reflected polynomial, so the main loop handles a byte with one lookup.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Starting from all ones and inverting at the end is the standard form; the nine bytes
    // "123456789" give CBF43926.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutPart(std::vector<std::uint8_t>& out, const PartKind& kind,
             std::span<const std::uint8_t> payload) {
    // The CRC covers everything from `start`, id and length included, so a damaged length fails
    // the check too. A 5-byte payload makes a 17-byte part.
    const std::size_t start = out.size();
    out.insert(out.end(), kind.id, kind.id + 4);
    StreamWriter w(out);
    w.Fixed(payload.size(), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    const std::uint32_t crc = Crc32(std::span(out).subspan(start));
    w.Fixed(crc, 4);
}

struct Part {
    const PartKind* kind = nullptr;  // nullptr: a name this program does not know
    std::size_t at = 0;              // where it begins in the file
    std::span<const std::uint8_t> payload;
};

// Walks a file's parts. A file that ends inside a part (a recording cut short while it was
// written: the program killed, the disk full, the machine's power cut, which can leave the
// unwritten end as zeros) is cut there; a part that fails its check anywhere else is damage.
class PartReader {
  public:
    // zerosFrom_ comes from scanning back over the file's trailing zero bytes, never past `at`: a
    // 100-byte file whose last 30 bytes are zero has zerosFrom_ 70.
    PartReader(std::span<const std::uint8_t> bytes, std::size_t at) : bytes_(bytes), at_(at) {
        zerosFrom_ = bytes.size();
        while (zerosFrom_ > at && bytes[zerosFrom_ - 1] == 0) --zerosFrom_;
    }
    bool Cut() const { return cut_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

    // The next part; false at the end of the file, or where it is cut.
    bool Next(Part& part) {
        const std::size_t left = bytes_.size() - at_;
        if (left == 0) return false;
        // Fewer than 8 bytes cannot hold an id and a length, and a part that would start inside
        // the trailing zeros is unwritten space: both are a cut, not damage.
        if (left < 8 || at_ >= zerosFrom_) return CutHere();
        StreamReader length(bytes_.subspan(at_ + 4, 4));
        const std::uint64_t size = length.Fixed(4);
        // The length must leave room for the payload and the four-byte check; written as
        // subtractions so a huge length cannot overflow a sum. With 20 bytes left a length of 8
        // fits (8 + 8 + 4 = 20), and 9 is a cut.
        if (size > left - 8 || left - 8 - size < 4) return CutHere();
        const auto covered = bytes_.subspan(at_, static_cast<std::size_t>(8 + size));
        StreamReader check(bytes_.subspan(at_ + 8 + static_cast<std::size_t>(size), 4));
        const std::size_t end = at_ + 8 + static_cast<std::size_t>(size) + 4;
        part = Part{};
        // The kind is looked up before the check so a damage message can name the part; an id
        // matching none leaves kind null, which ReadLaterParts rejects.
        for (const PartKind* kind : kAllParts)
            if (std::memcmp(covered.data(), kind->id, 4) == 0) part.kind = kind;
        if (check.Fixed(4) != Crc32(covered)) {
            // A part whose end reaches into the trailing zeros was still being written when the
            // file stopped, so its failed check is a cut; the same failure with non-zero bytes
            // after it is damage.
            if (zerosFrom_ < end) return CutHere();  // never written
            throw ReplayError("damaged: the " + Name(part) + " at byte " + std::to_string(at_) +
                              " fails its check");
        }
        part.at = at_;
        // The payload is a view into the caller's bytes, which must outlive the Part.
        part.payload = covered.subspan(8);
        at_ = end;
        return true;
    }

    static std::string Name(const Part& part) {
        return part.kind ? std::string(part.kind->name) + " section" : "part";
    }

  private:
    static constexpr const PartKind* kAllParts[] = {&kHead, &kSettings, &kStream,
                                                    &kGame, &kShow,     &kDone};
    bool CutHere() {
        cut_ = true;
        return false;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
    std::size_t zerosFrom_;  // where the zeros that end the file begin
    bool cut_ = false;
};

// The header's and the settings' parts, which every file begins with whole.
std::span<const std::uint8_t> TakeFirst(PartReader& parts, const PartKind& kind) {
    Part part;
    // Next returning false, at the file's end or at a cut, means this part never arrived whole.
    if (!parts.Next(part))
        throw ReplayError(std::string("truncated in the ") + kind.name + " section");
    // Any other part in this place, known or not, is damage.
    if (part.kind != &kind)
        throw ReplayError(std::string("damaged: the ") + kind.name + " section is missing");
    return part.payload;
}

void CheckSectionRead(const StreamReader& in) {
    // Each section's parser calls this last, so bytes left over inside a payload are damage rather
    // than ignored.
    if (!in.AtEnd()) throw ReplayError("damaged: more than it should hold");
}

// Reads a part's payload; a fault names the part.
template <typename Parse>
void InSection(const PartKind& kind, Parse&& parse) {
    // Only ReplayError is caught: its message gets the section's name appended, as in "damaged:
    // more than it should hold (header section)"; other exceptions pass unchanged.
    try {
        parse();
    } catch (const ReplayError& e) {
        throw ReplayError(std::string(e.what()) + " (" + kind.name + " section)");
    }
}

std::int32_t Metric(StreamReader& in, std::uint64_t low, std::uint64_t high) {
    // Varint enforces the upper bound and the lower one is checked below; every bound used fits in
    // int32_t, so the cast keeps the value.
    const std::uint64_t value = in.Varint(high);
    if (value < low) throw ReplayError("damaged: the header is out of range");
    return static_cast<std::int32_t>(value);
}

std::uint16_t Version(std::span<const std::uint8_t> bytes) {
    // A file cut inside the magic or the version is a replay cut short; anything else is not one.
    const std::size_t known = std::min<std::size_t>(8, bytes.size());
    // Comparing only as many magic bytes as the file has lets a 5-byte file that begins like the
    // magic be reported as truncated, while one that differs is refused outright; an empty file
    // compares nothing and is truncated.
    if (known > 0 && std::memcmp(bytes.data(), kMagic, known) != 0)
        throw ReplayError("not a Drownlight replay");
    if (bytes.size() < 10) throw ReplayError("truncated in the header");
    // Little-endian in bytes 8 and 9, just after the magic, which is why PartReader starts at byte
    // 10.
    const auto version = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
    if (version < kOldestFormatVersion || version > kFormatVersion)
        throw ReplayError("made by another version of the replay format (" +
                          std::to_string(version) + "; this program reads " +
                          std::to_string(kOldestFormatVersion) + " to " +
                          std::to_string(kFormatVersion) + ")");
    return version;
}

Header ReadHeader(std::span<const std::uint8_t> payload) {
    Header header;
    InSection(kHead, [&] {
        StreamReader in(payload);
        // Field order must match FileStart: the 8-byte rules fingerprint, then four varints.
        header.rules = in.Fixed(8);
        // Sizes the game divides by and scales: a desktop up to 2^24 twips, 1 to 1000 twips a
        // pixel.
        header.desktopWidthTwips = Metric(in, 0, 1u << 24);
        header.desktopHeightTwips = Metric(in, 0, 1u << 24);
        header.twipsPerPixelX = Metric(in, 1, 1000);
        header.twipsPerPixelY = Metric(in, 1, 1000);
        CheckSectionRead(in);
    });
    return header;
}

GameSummary ReadGame(std::span<const std::uint8_t> payload) {
    GameSummary game;
    InSection(kGame, [&] {
        StreamReader in(payload);
        // Fields are read in the order PutGamePart writes them; `over` is a varint allowed only 0
        // or 1.
        game.number = in.Varint(UINT32_MAX);
        game.over = in.Varint(1) == 1;
        game.started = in.Signed(INT64_MIN, INT64_MAX);
        game.score = in.Signed(INT32_MIN, INT32_MAX);
        game.level = in.Signed(INT32_MIN, INT32_MAX);
        game.ticks = in.Varint();
        game.lengthMs = in.Varint();
        CheckSectionRead(in);
    });
    return game;
}

// The parts after the header and the settings.
struct LaterParts {
    std::vector<std::uint8_t> stream;
    std::size_t streamBytes = 0;
    std::vector<GameSummary> games;
    std::optional<std::size_t> showFrom;
    std::optional<std::uint64_t> shownGame;
    std::string shownName;
    bool ended = false;
    std::uint64_t records = 0, ticks = 0, lengthMs = 0;  // the summary, when ended
    bool cut = false;
};

// With keepStream false the stream parts are only measured, not copied.
LaterParts ReadLaterParts(PartReader& parts, std::uint16_t version, bool keepStream) {
    LaterParts later;
    Part part;
    while (parts.Next(part)) {
        // Once the summary part has been read, any further whole part is damage.
        if (later.ended) throw ReplayError("damaged: bytes follow the end of the recording");
        // Version 1 held one stream part and the summary.
        const bool known = part.kind && part.kind != &kHead && part.kind != &kSettings &&
                           (version >= 2 || part.kind == &kStream || part.kind == &kDone);
        if (!known)
            throw ReplayError("damaged: an unknown part at byte " + std::to_string(part.at));
        if (part.kind == &kStream) {
            if (keepStream)
                later.stream.insert(later.stream.end(), part.payload.begin(), part.payload.end());
            // streamBytes grows with every stream part whether kept or not, so showFrom below is
            // an offset into the joined stream.
            later.streamBytes += part.payload.size();
        } else if (part.kind == &kGame) {
            later.games.push_back(ReadGame(part.payload));
        } else if (part.kind == &kShow) {
            if (later.showFrom) throw ReplayError("damaged: a second show section");
            InSection(kShow, [&] {
                StreamReader in(part.payload);
                later.shownGame = in.Varint(UINT32_MAX);
                later.shownName = in.Text(kMaxFileName);
                CheckSectionRead(in);
            });
            // The count of stream bytes before the show part: with stream parts of 120 and 380
            // bytes around it, 120.
            later.showFrom = later.streamBytes;
        } else {
            // Only the summary reaches here, since `known` already refused the header, the
            // settings and unknown ids.
            InSection(kDone, [&] {
                StreamReader in(part.payload);
                later.records = in.Varint();
                later.ticks = in.Varint();
                later.lengthMs = in.Varint();
                CheckSectionRead(in);
            });
            later.ended = true;
        }
    }
    // Next also returns false at a cut, so after the summary the walk must have stopped at the
    // real end: a tail too short, or too zero, to be a part is damage too.
    if (later.ended && !parts.AtEnd())
        throw ReplayError("damaged: bytes follow the end of the recording");
    later.cut = parts.Cut();
    return later;
}

// Walks the whole stream once: every record readable; when the run's end is recorded, the
// pumps closed and the summary true.
void CheckStream(const Recording& recording) {
    // CountStream reads every record and throws on any it cannot, ended or not; only the
    // comparison with the summary is skipped for a recording without one.
    const StreamCounts counts = CountStream(recording.stream, recording.version);
    if (!recording.ended) return;  // a recording cut short stops wherever its records stop
    // In a finished recording each Pump must have had its PumpEnd.
    if (counts.openPumps != 0) throw ReplayError("damaged: the stream ends inside an event pump");
    if (counts.records != recording.records || counts.ticks != recording.ticks ||
        counts.lengthMs != recording.lengthMs)
        throw ReplayError("damaged: the stream does not match its summary");
}

}  // namespace

// ---- Records.

bool IsTimed(Tag tag) {
    // The tags that carry a delay in milliseconds: ReadTimed and WriteEvent give them their
    // fields, and CountStream adds their delays into the length.
    return tag == Tag::Tick || tag == Tag::Key || tag == Tag::Click || tag == Tag::Close ||
           tag == Tag::FocusLost;
}

void StreamWriter::Varint(std::uint64_t value) {
    // Seven bits a byte, lowest first, the top bit set while more follow: 300 is written as AC 02.
    while (value >= 0x80) {
        Byte(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    Byte(static_cast<std::uint8_t>(value));
}

void StreamWriter::Signed(std::int64_t value) {
    // Zigzag: the sign moves to the lowest bit so small values of either sign stay short; 0, -1,
    // 1, -2 become 0, 1, 2, 3.
    Varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void StreamWriter::Fixed(std::uint64_t value, int bytes) {
    // Little-endian: the lowest byte first.
    for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

void StreamWriter::Text(const std::string& text) {
    // The length comes first so the reader knows how many bytes to take.
    Varint(text.size());
    out_.insert(out_.end(), text.begin(), text.end());
}

void StreamWriter::SettingsRead(const SettingsText& read) {
    Byte(static_cast<std::uint8_t>((read.folderFound ? kFolderFound : 0) |
                                   (read.text ? kTextRead : 0)));
    if (read.text) Text(*read.text);
}

void StreamWriter::Draw(double r) {
    // The window layers' generators draw whole numbers of 2^-32: four bytes say those exactly.
    const double scaled = r * 4294967296.0;
    // 0.5 times 2^32 is 2147483648, a whole number, so it takes four bytes; 0.1 times 2^32 is not
    // whole and takes the eight bytes of its bit pattern, as does anything outside [0, 1).
    if (r >= 0 && r < 1 && scaled == std::floor(scaled)) {
        Put(Tag::Draw32);
        Fixed(static_cast<std::uint64_t>(scaled), 4);
    } else {
        Put(Tag::Draw64);
        Fixed(BitsOf(r), 8);
    }
}

void StreamWriter::Reading(const JoystickReading& reading) {
    Signed(reading.x);
    Signed(reading.y);
    Varint(reading.buttons);
}

Tag StreamReader::PeekTag() const {
    if (AtEnd()) throw ReplayError("truncated: a record is cut short");
    // The byte must lie between Tick and lastTag_, so a version-1 stream refuses tags past
    // FocusLost.
    const std::uint8_t b = data_[at_];
    if (b < static_cast<std::uint8_t>(Tag::Tick) || b > static_cast<std::uint8_t>(lastTag_))
        throw ReplayError("damaged: an unknown record at byte " + std::to_string(at_));
    return static_cast<Tag>(b);
}

Tag StreamReader::TakeTag() {
    const Tag tag = PeekTag();
    ++at_;
    return tag;
}

std::uint8_t StreamReader::Byte() {
    if (AtEnd()) throw ReplayError("truncated: a record is cut short");
    return data_[at_++];
}

std::uint64_t StreamReader::Varint(std::uint64_t max) {
    std::uint64_t value = 0;
    // At most ten bytes: at shift 63 only one bit of a 64-bit value remains, so larger bits there,
    // or a tenth byte whose continuation bit is still set, are out of range.
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t b = Byte();
        const auto bits = static_cast<std::uint64_t>(b & 0x7F);
        if (shift == 63 && bits > 1) break;  // more than 64 bits: never wrapped round
        value |= bits << shift;
        if ((b & 0x80) == 0) {
            // A value above `max` is refused here, so each caller's bound is checked by the
            // decoding itself.
            if (value > max) break;
            return value;
        }
    }
    // at_ has already moved past the last byte read, so the position given is just after it.
    throw ReplayError("damaged: a value out of range at byte " + std::to_string(at_));
}

std::int64_t StreamReader::Signed(std::int64_t min, std::int64_t max) {
    const std::uint64_t z = Varint();
    // Undoes the zigzag: 3 becomes 1 xor -1, which is -2.
    const auto value = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    if (value < min || value > max)
        throw ReplayError("damaged: a value out of range at byte " + std::to_string(at_));
    return value;
}

std::uint64_t StreamReader::Fixed(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return value;
}

std::string StreamReader::Text(std::size_t maxBytes) {
    const std::uint64_t size = Varint(maxBytes);
    // The length already passed its limit in Varint; here it is checked against what is left, so a
    // damaged length cannot read past the data.
    if (size > data_.size() - at_) throw ReplayError("truncated: a record is cut short");
    std::string text(reinterpret_cast<const char*>(data_.data() + at_),
                     static_cast<std::size_t>(size));
    at_ += size;
    return text;
}

SettingsText StreamReader::SettingsRead() {
    const std::uint8_t flags = Byte();
    // Only the two known bits may be set: any flag byte above 3 is damage.
    if (flags > (kFolderFound | kTextRead))
        throw ReplayError("damaged: a settings record out of range");
    SettingsText read;
    read.folderFound = (flags & kFolderFound) != 0;
    if (flags & kTextRead) read.text = Text(kMaxSettingsBytes);
    return read;
}

double StreamReader::Draw(Tag tag) {
    // Four bytes over 2^32 always land in [0, 1): the largest, FFFFFFFF, gives just under 1.
    if (tag == Tag::Draw32) return static_cast<double>(Fixed(4)) / 4294967296.0;
    // The game scales draws to places on the field: only 0 <= r < 1 is a draw at all.
    const double r = DoubleOf(Fixed(8));
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(r >= 0.0 && r < 1.0))
        throw ReplayError("damaged: a random draw out of range at stream byte " +
                          std::to_string(at_));
    return r;
}

JoystickReading StreamReader::Reading() {
    JoystickReading r;
    r.x = static_cast<std::int32_t>(Signed(INT32_MIN, INT32_MAX));
    r.y = static_cast<std::int32_t>(Signed(INT32_MIN, INT32_MAX));
    r.buttons = static_cast<std::uint32_t>(Varint(UINT32_MAX));
    return r;
}

Event ReadTimed(StreamReader& in, Tag tag) {
    Event e;
    e.tag = tag;
    // Field order must match WriteEvent: the delay, then the key for Key, or the screen name and
    // element index for Click; the other timed tags carry only the delay.
    e.ms = in.Varint(kMaxRecordMs);
    if (tag == Tag::Key) e.key = static_cast<int>(in.Varint(255));
    if (tag == Tag::Click) {
        e.screen = in.Text(kMaxScreenName);
        e.index = static_cast<int>(in.Varint(0xFFFF));
    }
    return e;
}

void WriteEvent(StreamWriter& out, const Event& event) {
    // Mirrors ReadTimed; a field added to one must be added to the other, or every later record is
    // read from the wrong byte.
    out.Put(event.tag);
    out.Varint(event.ms);
    if (event.tag == Tag::Key) out.Varint(static_cast<std::uint64_t>(event.key));
    if (event.tag == Tag::Click) {
        out.Text(event.screen);
        out.Varint(static_cast<std::uint64_t>(event.index));
    }
}

// ---- The file.

StreamCounts CountStream(std::span<const std::uint8_t> stream, std::uint16_t version) {
    // The reader's last tag follows the file's version, so records are judged by the tags that
    // version had.
    StreamReader in(stream, LastTag(version));
    StreamCounts counts;
    while (!in.AtEnd()) {
        const Tag tag = in.TakeTag();
        // records counts every tag, timed or not; ticks counts Tick records only.
        ++counts.records;
        if (IsTimed(tag)) {
            const Event event = ReadTimed(in, tag);
            counts.lengthMs += event.ms;
            if (tag == Tag::Tick) ++counts.ticks;
            continue;
        }
        switch (tag) {
            case Tag::Pump:
                // openPumps counts Pump records not yet closed, and may not go below zero at any
                // point.
                ++counts.openPumps;
                break;
            case Tag::PumpEnd:
                if (--counts.openPumps < 0)
                    throw ReplayError("damaged: a pump ends that never began");
                break;
            case Tag::Draw32:
            case Tag::Draw64:
                // Untimed records are read only to step over their values and range-check them;
                // the values are dropped.
                in.Draw(tag);
                break;
            case Tag::JoyRead:
                in.Reading();
                break;
            case Tag::Settings:
                in.SettingsRead();
                break;
            case Tag::MessageBox:
                // A message box's duration is read and range-checked but not added to lengthMs.
                in.Varint(kMaxRecordMs);
                break;
            default:
                break;  // answers without a value
        }
    }
    return counts;
}

Tag LastTag(std::uint16_t version) {
    return version >= 2 ? Tag::SavedNo : Tag::FocusLost;
}

std::string FingerprintText(std::uint64_t rules) {
    // Sixteen zero-padded lowercase hex digits plus the terminator: 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(rules));
    return text;
}

std::vector<std::uint8_t> FileStart(const Header& header,
                                    const std::optional<SettingsText>& startingSettings) {
    // Always writes this program's newest format version, whatever version a Recording was read
    // from.
    std::vector<std::uint8_t> file(kMagic, kMagic + 8);
    StreamWriter(file).Fixed(kFormatVersion, 2);

    // Same field order as ReadHeader.
    std::vector<std::uint8_t> head;
    StreamWriter h(head);
    h.Fixed(header.rules, 8);
    h.Varint(static_cast<std::uint64_t>(header.desktopWidthTwips));
    h.Varint(static_cast<std::uint64_t>(header.desktopHeightTwips));
    h.Varint(static_cast<std::uint64_t>(header.twipsPerPixelX));
    h.Varint(static_cast<std::uint64_t>(header.twipsPerPixelY));
    PutPart(file, kHead, head);

    std::vector<std::uint8_t> settings;
    StreamWriter s(settings);
    // The presence byte, 0 or 1, tells a recording without starting settings from one that has
    // them; Decode refuses any other value.
    s.Byte(startingSettings ? 1 : 0);
    if (startingSettings) s.SettingsRead(*startingSettings);
    PutPart(file, kSettings, settings);
    return file;
}

void PutNamedPart(std::vector<std::uint8_t>& out, std::string_view name,
                  std::span<const std::uint8_t> payload) {
    // kind starts zeroed, so a name shorter than four letters is padded with zero bytes and a
    // longer one is cut to four.
    PartKind kind{{}, ""};
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 4), kind.id);
    PutPart(out, kind, payload);
}

void PutStreamPart(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> records) {
    PutPart(out, kStream, records);
}

void PutGamePart(std::vector<std::uint8_t>& out, const GameSummary& game) {
    std::vector<std::uint8_t> payload;
    StreamWriter w(payload);
    w.Varint(game.number);
    w.Varint(game.over ? 1 : 0);
    w.Signed(game.started);
    w.Signed(game.score);
    w.Signed(game.level);
    w.Varint(game.ticks);
    w.Varint(game.lengthMs);
    PutPart(out, kGame, payload);
}

void PutShowPart(std::vector<std::uint8_t>& out, std::uint64_t game, const std::string& name) {
    std::vector<std::uint8_t> payload;
    StreamWriter w(payload);
    w.Varint(game);
    w.Text(name.substr(0, kMaxFileName));
    PutPart(out, kShow, payload);
}

void PutDonePart(std::vector<std::uint8_t>& out, const Recording& recording) {
    std::vector<std::uint8_t> payload;
    StreamWriter d(payload);
    d.Varint(recording.records);
    d.Varint(recording.ticks);
    d.Varint(recording.lengthMs);
    PutPart(out, kDone, payload);
}

std::vector<std::uint8_t> Encode(const Recording& recording) {
    std::vector<std::uint8_t> file = FileStart(recording.header, recording.startingSettings);
    const std::span<const std::uint8_t> stream(recording.stream);
    std::size_t shown = 0;
    // A showFrom past the stream's end is ignored and the stream goes out as one part.
    if (recording.showFrom && *recording.showFrom <= stream.size()) {
        shown = *recording.showFrom;
        // Putting the show part between the two halves is what lets ReadLaterParts find showFrom
        // again: 120 of 500 bytes become a 120-byte part, the show part, then a 380-byte part.
        PutStreamPart(file, stream.first(shown));
        // The shown game is the last summary's number, or 1 while no game has a summary.
        PutShowPart(file, recording.games.empty() ? 1 : recording.games.back().number,
                    recording.shownName);
    }
    // Written even when empty, so every file holds at least one stream part.
    PutStreamPart(file, stream.subspan(shown));
    // Game parts follow the whole stream; the summary part comes last, and only when the run
    // ended.
    for (const GameSummary& game : recording.games) PutGamePart(file, game);
    if (recording.ended) PutDonePart(file, recording);
    return file;
}

Recording Decode(std::span<const std::uint8_t> bytes, std::uint64_t rules) {
    Recording r;
    r.version = Version(bytes);
    PartReader parts(bytes, 10);
    r.header = ReadHeader(TakeFirst(parts, kHead));
    // Checked right after the header, before the settings and the stream are read, so a file from
    // other rules fails with this message rather than any later one.
    if (r.header.rules != rules)
        throw ReplayError("recorded by another version of the game's rules (" +
                          FingerprintText(r.header.rules) + "; this program plays " +
                          FingerprintText(rules) +
                          "): play it with the Drownlight that recorded it");

    const auto settings = TakeFirst(parts, kSettings);
    InSection(kSettings, [&] {
        StreamReader in(settings);
        const std::uint8_t present = in.Byte();
        if (present > 1) throw ReplayError("damaged: a value out of range at byte 0");
        if (present) r.startingSettings = in.SettingsRead();
        CheckSectionRead(in);
    });

    // The stream is kept here, since CheckStream and the player need its records.
    LaterParts later = ReadLaterParts(parts, r.version, true);
    r.stream = std::move(later.stream);
    r.games = std::move(later.games);
    r.showFrom = later.showFrom;
    r.shownName = std::move(later.shownName);
    r.ended = later.ended;
    r.cut = later.cut;
    r.records = later.records;
    r.ticks = later.ticks;
    r.lengthMs = later.lengthMs;
    // Runs last, over the joined stream, and its faults are named as the stream section's.
    InSection(kStream, [&] { CheckStream(r); });
    return r;
}

FileSummary Summarize(std::span<const std::uint8_t> bytes) {
    FileSummary summary;
    // The same walk as Decode, but no rules are compared, the settings are not parsed and the
    // stream is neither kept nor checked, so a file from other rules can still be described.
    summary.version = Version(bytes);
    PartReader parts(bytes, 10);
    summary.header = ReadHeader(TakeFirst(parts, kHead));
    TakeFirst(parts, kSettings);
    LaterParts later = ReadLaterParts(parts, summary.version, false);
    // Only the last game's summary is kept.
    if (!later.games.empty()) summary.game = later.games.back();
    summary.shownGame = later.shownGame;
    summary.shownName = std::move(later.shownName);
    summary.ended = later.ended;
    summary.cut = later.cut;
    return summary;
}

Recording Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // ReadWhole's "too large" gets its own message; any other error is passed on after a prefix.
    if (!files::ReadWhole(path, kMaxFileBytes, bytes, error))
        throw ReplayError(error == "too large" ? "too large to be a recording"
                                               : "cannot open the file: " + error);
    return Decode(bytes);
}

}  // namespace drownlight::replay
