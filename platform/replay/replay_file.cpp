#include "platform/replay/replay_file.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/system/paths.hpp"
#include "platform/system/replace_file.hpp"

namespace drownlight::replay {

namespace {

// A double's bits and back (std::bit_cast, which the browser build's library lacks).
std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
double DoubleOf(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Section names, in the order a file holds them.
constexpr char kHeadSection[4] = {'H', 'E', 'A', 'D'};
constexpr char kSettingsSection[4] = {'C', 'O', 'N', 'F'};
constexpr char kStreamSection[4] = {'P', 'L', 'A', 'Y'};
constexpr char kDoneSection[4] = {'D', 'O', 'N', 'E'};
// The sections' plain names for messages.
struct SectionName {
    const char* id;
    const char* name;
};
constexpr SectionName kSections[] = {{kHeadSection, "header"},
                                     {kSettingsSection, "settings"},
                                     {kStreamSection, "stream"},
                                     {kDoneSection, "summary"}};

constexpr std::uint8_t kFolderFound = 1;
constexpr std::uint8_t kTextRead = 2;

// CRC-32 (the polynomial of zip and PNG), table-driven.
std::uint32_t Crc32(std::span<const std::uint8_t> data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutSection(std::vector<std::uint8_t>& out, const char id[4],
                const std::vector<std::uint8_t>& payload) {
    const std::size_t start = out.size();
    out.insert(out.end(), id, id + 4);
    StreamWriter w(out);
    w.Fixed(payload.size(), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    const std::uint32_t crc = Crc32(std::span(out).subspan(start));
    w.Fixed(crc, 4);
}

// The next section of a file: its payload, checked against its CRC.
std::span<const std::uint8_t> TakeSection(std::span<const std::uint8_t> bytes, std::size_t& at,
                                          const SectionName& section) {
    const std::string name = section.name;
    if (bytes.size() - at < 8) throw ReplayError("truncated in the " + name + " section");
    if (std::memcmp(bytes.data() + at, section.id, 4) != 0)
        throw ReplayError("damaged: the " + name + " section is missing");
    StreamReader length(bytes.subspan(at + 4, 4));
    const std::uint64_t size = length.Fixed(4);
    if (size > bytes.size() - at - 8 || bytes.size() - at - 8 - size < 4)
        throw ReplayError("truncated in the " + name + " section");
    const auto covered = bytes.subspan(at, static_cast<std::size_t>(8 + size));
    StreamReader check(bytes.subspan(at + 8 + static_cast<std::size_t>(size), 4));
    if (check.Fixed(4) != Crc32(covered))
        throw ReplayError("damaged: the " + name + " section fails its check");
    at += 8 + size + 4;
    return covered.subspan(8);
}

void CheckSectionRead(const StreamReader& in) {
    if (!in.AtEnd()) throw ReplayError("damaged: more than it should hold");
}

// Reads a section's payload; a fault names the section.
template <typename Parse>
void InSection(const SectionName& section, Parse&& parse) {
    try {
        parse();
    } catch (const ReplayError& e) {
        throw ReplayError(std::string(e.what()) + " (" + section.name + " section)");
    }
}

std::int32_t Metric(StreamReader& in, std::uint64_t low, std::uint64_t high) {
    const std::uint64_t value = in.Varint(high);
    if (value < low) throw ReplayError("damaged: the header is out of range");
    return static_cast<std::int32_t>(value);
}

// Walks the whole stream once: every record readable, the pumps closed, the summary true.
void CheckStream(const Recording& recording) {
    StreamReader in(recording.stream);
    std::uint64_t records = 0, ticks = 0, ms = 0;
    int openPumps = 0;
    while (!in.AtEnd()) {
        const Tag tag = in.TakeTag();
        ++records;
        if (IsTimed(tag)) {
            const Event event = ReadTimed(in, tag);
            ms += event.ms;
            if (tag == Tag::Tick) ++ticks;
            continue;
        }
        switch (tag) {
            case Tag::Pump:
                ++openPumps;
                break;
            case Tag::PumpEnd:
                if (--openPumps < 0) throw ReplayError("damaged: a pump ends that never began");
                break;
            case Tag::Draw32:
            case Tag::Draw64:
                in.Draw(tag);
                break;
            case Tag::JoyRead:
                in.Reading();
                break;
            case Tag::Settings:
                in.SettingsRead();
                break;
            default:
                break;  // answers without a value
        }
    }
    if (openPumps != 0) throw ReplayError("damaged: the stream ends inside an event pump");
    if (records != recording.records || ticks != recording.ticks || ms != recording.lengthMs)
        throw ReplayError("damaged: the stream does not match its summary");
}

}  // namespace

// ---- Records.

bool IsTimed(Tag tag) {
    return tag == Tag::Tick || tag == Tag::Key || tag == Tag::Click || tag == Tag::Close ||
           tag == Tag::FocusLost;
}

void StreamWriter::Varint(std::uint64_t value) {
    while (value >= 0x80) {
        Byte(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    Byte(static_cast<std::uint8_t>(value));
}

void StreamWriter::Signed(std::int64_t value) {
    Varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void StreamWriter::Fixed(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

void StreamWriter::Text(const std::string& text) {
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
    const std::uint8_t b = data_[at_];
    if (b < static_cast<std::uint8_t>(Tag::Tick) || b > static_cast<std::uint8_t>(Tag::FocusLost))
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
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t b = Byte();
        value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            if (value > max) break;
            return value;
        }
    }
    throw ReplayError("damaged: a value out of range at byte " + std::to_string(at_));
}

std::int64_t StreamReader::Signed(std::int64_t min, std::int64_t max) {
    const std::uint64_t z = Varint();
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
    if (size > data_.size() - at_) throw ReplayError("truncated: a record is cut short");
    std::string text(reinterpret_cast<const char*>(data_.data() + at_),
                     static_cast<std::size_t>(size));
    at_ += size;
    return text;
}

SettingsText StreamReader::SettingsRead() {
    const std::uint8_t flags = Byte();
    if (flags > (kFolderFound | kTextRead))
        throw ReplayError("damaged: a settings record out of range");
    SettingsText read;
    read.folderFound = (flags & kFolderFound) != 0;
    if (flags & kTextRead) read.text = Text(kMaxSettingsBytes);
    return read;
}

double StreamReader::Draw(Tag tag) {
    if (tag == Tag::Draw32) return static_cast<double>(Fixed(4)) / 4294967296.0;
    // The game scales draws to places on the field: only 0 <= r < 1 is a draw at all.
    const double r = DoubleOf(Fixed(8));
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
    e.ms = in.Varint(UINT32_MAX);
    if (tag == Tag::Key) e.key = static_cast<int>(in.Varint(255));
    if (tag == Tag::Click) {
        e.screen = in.Text(kMaxScreenName);
        e.index = static_cast<int>(in.Varint(0xFFFF));
    }
    return e;
}

void WriteEvent(StreamWriter& out, const Event& event) {
    out.Put(event.tag);
    out.Varint(event.ms);
    if (event.tag == Tag::Key) out.Varint(static_cast<std::uint64_t>(event.key));
    if (event.tag == Tag::Click) {
        out.Text(event.screen);
        out.Varint(static_cast<std::uint64_t>(event.index));
    }
}

// ---- The file.

std::vector<std::uint8_t> Encode(const Recording& recording) {
    std::vector<std::uint8_t> file(kMagic, kMagic + 8);
    StreamWriter(file).Fixed(kFormatVersion, 2);

    std::vector<std::uint8_t> head;
    StreamWriter h(head);
    h.Fixed(recording.header.rules, 8);
    h.Varint(static_cast<std::uint64_t>(recording.header.desktopWidthTwips));
    h.Varint(static_cast<std::uint64_t>(recording.header.desktopHeightTwips));
    h.Varint(static_cast<std::uint64_t>(recording.header.twipsPerPixelX));
    h.Varint(static_cast<std::uint64_t>(recording.header.twipsPerPixelY));
    PutSection(file, kHeadSection, head);

    std::vector<std::uint8_t> settings;
    StreamWriter s(settings);
    s.Byte(recording.startingSettings ? 1 : 0);
    if (recording.startingSettings) s.SettingsRead(*recording.startingSettings);
    PutSection(file, kSettingsSection, settings);

    PutSection(file, kStreamSection, recording.stream);

    std::vector<std::uint8_t> done;
    StreamWriter d(done);
    d.Varint(recording.records);
    d.Varint(recording.ticks);
    d.Varint(recording.lengthMs);
    PutSection(file, kDoneSection, done);
    return file;
}

Recording Decode(std::span<const std::uint8_t> bytes, std::uint64_t rules) {
    // A file cut inside the magic or the version is a replay cut short; anything else is not one.
    const std::size_t known = std::min<std::size_t>(8, bytes.size());
    if (known > 0 && std::memcmp(bytes.data(), kMagic, known) != 0)
        throw ReplayError("not a Drownlight replay");
    if (bytes.size() < 10) throw ReplayError("truncated in the header");
    const auto version = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
    if (version != kFormatVersion)
        throw ReplayError("made by another version of the replay format (" +
                          std::to_string(version) + "; this program reads " +
                          std::to_string(kFormatVersion) + ")");
    std::size_t at = 10;
    Recording r;

    const auto head = TakeSection(bytes, at, kSections[0]);
    InSection(kSections[0], [&] {
        StreamReader in(head);
        r.header.rules = in.Fixed(8);
        // Sizes the game divides by and scales: a desktop up to 2^24 twips, 1 to 1000 twips a
        // pixel.
        r.header.desktopWidthTwips = Metric(in, 0, 1u << 24);
        r.header.desktopHeightTwips = Metric(in, 0, 1u << 24);
        r.header.twipsPerPixelX = Metric(in, 1, 1000);
        r.header.twipsPerPixelY = Metric(in, 1, 1000);
        CheckSectionRead(in);
    });
    if (r.header.rules != rules) {
        char text[80];
        std::snprintf(text, sizeof text,
                      "recorded with other game rules (%016llx; these are %016llx)",
                      static_cast<unsigned long long>(r.header.rules),
                      static_cast<unsigned long long>(rules));
        throw ReplayError(text);
    }

    const auto settings = TakeSection(bytes, at, kSections[1]);
    InSection(kSections[1], [&] {
        StreamReader in(settings);
        const std::uint8_t present = in.Byte();
        if (present > 1) throw ReplayError("damaged: a value out of range at byte 0");
        if (present) r.startingSettings = in.SettingsRead();
        CheckSectionRead(in);
    });

    const auto stream = TakeSection(bytes, at, kSections[2]);
    r.stream.assign(stream.begin(), stream.end());

    const auto done = TakeSection(bytes, at, kSections[3]);
    InSection(kSections[3], [&] {
        StreamReader in(done);
        r.records = in.Varint();
        r.ticks = in.Varint();
        r.lengthMs = in.Varint();
        CheckSectionRead(in);
    });
    if (at != bytes.size()) throw ReplayError("damaged: bytes follow the end of the recording");

    InSection(kSections[2], [&] { CheckStream(r); });
    return r;
}

Recording Load(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path file = PathOf(path);
    if (!std::filesystem::is_regular_file(file, ec)) throw ReplayError("cannot open the file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError("cannot open the file");
    std::vector<std::uint8_t> bytes;
    std::array<char, 65536> chunk;
    while (in) {
        in.read(chunk.data(), chunk.size());
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + in.gcount());
        if (bytes.size() > kMaxFileBytes) throw ReplayError("too large to be a recording");
    }
    if (in.bad()) throw ReplayError("cannot read the file");
    return Decode(bytes);
}

bool Save(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target = PathOf(path);
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + "." +
                                                       std::to_string(::getpid()) + ".tmp");
    return ReplaceFileWhole(target, temporary,
                            {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, error);
}

}  // namespace drownlight::replay
