// Any bytes as a replay file, the one untrusted input players pass to each other. So that
// mutations reach the records rather than stopping at the checks, the input is mended first: a
// file that begins like a replay keeps its parts (names and payloads as mutated) but gets their
// checks computed, the header's fingerprint of these rules and a summary that agrees with its
// stream; any other input is taken as a stream of records under a good header. Then the reader
// takes it or refuses it with one line of plain text; a file it takes reads back the same once
// written again, and plays on the headless window layer (every record due at once) with the
// game's invariants (the soak's) holding after every tick; a playback that parts from the game
// says so in one line.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/program.hpp"
#include "fuzz/check.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/replay/replay_player.hpp"
#include "tests/soak/invariants.hpp"

using namespace drownlight;

namespace {

std::uint32_t U32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The parts of a file as found, each with a fresh check; the header's fingerprint and the
// summary's counts set right.
std::vector<std::uint8_t> MendFile(std::span<const std::uint8_t> in) {
    std::vector<std::uint8_t> out(in.begin(), in.begin() + 10);
    if (out[8] != 1 || out[9] != 0) {  // the versions there are: 1, else 2
        out[8] = 2;
        out[9] = 0;
    }
    std::vector<std::uint8_t> stream;
    for (std::size_t at = 10; at < in.size();) {
        if (in.size() - at < 8) {  // a cut in a part's name or length stays a cut
            out.insert(out.end(), in.begin() + static_cast<long>(at), in.end());
            break;
        }
        const std::string_view name(reinterpret_cast<const char*>(in.data() + at), 4);
        const std::size_t size =
            std::min<std::size_t>(U32(in.subspan(at + 4, 4)), in.size() - at - 8);
        std::vector<std::uint8_t> payload(in.begin() + static_cast<long>(at + 8),
                                          in.begin() + static_cast<long>(at + 8 + size));
        at += 8 + size + 4;  // past the check that was there
        if (name == "HEAD" && payload.size() >= 8) {
            const std::uint64_t rules = replay::RulesFingerprint();
            for (int i = 0; i < 8; ++i)
                payload[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rules >> (8 * i));
        } else if (name == "PLAY") {
            stream.insert(stream.end(), payload.begin(), payload.end());
        } else if (name == "DONE") {
            try {
                const auto counts = replay::CountStream(stream, out[8]);
                replay::Recording r;
                r.records = counts.records;
                r.ticks = counts.ticks;
                r.lengthMs = counts.lengthMs;
                std::vector<std::uint8_t> done;
                replay::PutDonePart(done, r);
                payload.assign(done.begin() + 8, done.end() - 4);
            } catch (const replay::ReplayError&) {
                // left as it was: the reader refuses the stream anyway
            }
        }
        replay::PutNamedPart(out, name, payload);
    }
    return out;
}

// Any other bytes: the stream of a whole recording, its end recorded when its records read.
std::vector<std::uint8_t> AsStream(std::span<const std::uint8_t> in) {
    replay::Recording r;
    r.header.rules = replay::RulesFingerprint();
    r.header.desktopWidthTwips = 1920 * 15;
    r.header.desktopHeightTwips = 1080 * 15;
    r.startingSettings = SettingsText{true, " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"};
    r.stream.assign(in.begin(), in.end());
    try {
        const auto counts = replay::CountStream(r.stream, r.version);
        r.records = counts.records;
        r.ticks = counts.ticks;
        r.lengthMs = counts.lengthMs;
        r.ended = counts.openPumps == 0;
    } catch (const replay::ReplayError&) {
        r.ended = true;  // refused by the reader
    }
    return replay::Encode(r);
}

void CheckOneLine(const std::string& message, const char* what) {
    Check(!message.empty(), what);
    for (const char c : message)
        Check(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f, what);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A playback never touches CFG.INI; a folder of our own all the same, to see that it does not.
    std::string folder =
        (std::filesystem::temp_directory_path() / "drownlight-fuzz-replay-XXXXXX").string();
    Check(::mkdtemp(folder.data()) != nullptr, "a temporary folder");
    std::filesystem::current_path(folder);
    std::atexit([] { std::filesystem::remove_all(std::filesystem::current_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const bool replayLike =
        size >= 10 && std::equal(input.begin(), input.begin() + 8, replay::kMagic);
    const std::vector<std::uint8_t> file = replayLike ? MendFile(input) : AsStream(input);
    // To see a failing input played by drownlight-sim: the file as mended, where this names.
    if (const char* keep = std::getenv("DROWNLIGHT_FUZZ_MENDED"))
        std::ofstream(keep, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));

    replay::Recording recording;
    try {
        recording = replay::Decode(file);
    } catch (const replay::ReplayError& e) {
        CheckOneLine(e.what(), "a refusal is one line of plain text");
        return 0;
    }
    // Written again, it reads back the same.
    const replay::Recording again = replay::Decode(replay::Encode(recording));
    Check(again.stream == recording.stream && again.records == recording.records &&
              again.ticks == recording.ticks && again.lengthMs == recording.lengthMs &&
              again.games == recording.games && again.ended == recording.ended &&
              again.showFrom == recording.showFrom,
          "a recording reads back as written");

    HeadlessPlatform world;
    const bool shows = recording.showFrom.has_value();
    ReplayPlayer player(world, std::move(recording), {.paced = false, .fromShow = shows});
    Program program(player);
    bool cheat = false, running = false;
    program.Start();
    player.Run({[&] { return program.Finished(); }, [&] { return program.TimerInterval(); },
                [&] {
                    program.Tick();
                    Game& game = program.game;
                    const bool nowRunning = game.playFld.Loaded && game.state.GameOver == False;
                    if (nowRunning && !running)
                        cheat = game.options.Loaded && game.options.Check1().Value == 1;
                    running = nowRunning;
                    if (!game.playFld.Loaded) return;
                    // The battery is filled from the options screen at the game's start; outside
                    // a game it may hold what a later read of a changed settings file made of it
                    // (the play field's load fills it too), so only the larger bound holds there.
                    const std::string broken = testing::BrokenInvariant(game, cheat || !running);
                    if (!broken.empty()) {
                        std::fprintf(stderr, "broken: %s\n", broken.c_str());
                        Check(false, "the game's invariants hold after every tick");
                    }
                }});
    if (!player.Fault().empty()) CheckOneLine(player.Fault(), "a fault is one line of plain text");
    Check(!player.Stopped(), "nothing but the viewer stops a playback");
    const auto entries = std::filesystem::directory_iterator(".");
    Check(std::distance(begin(entries), end(entries)) == 0, "a playback writes nothing");
    return 0;
}
