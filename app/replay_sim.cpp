/*
 * Parses drownlight-sim's replay arguments and plays a recording headless and unpaced, dumping the
 * state after chosen ticks and at the end. RunSimReplay counts ticks in its tick hook and sets the
 * exit status from the player's fault, the output stream and whether the file was cut short.
 */
#include "app/replay_sim.hpp"

#include <charconv>
#include <ostream>

#include "app/scenario.hpp"
#include "platform/replay/replay_player.hpp"

namespace drownlight {

namespace {
// The whole text must be the number, from 1 up: "12" gives 12, while "0", "12x" and "-3" fail.
bool TickNumber(const std::string& text, std::uint64_t& tick) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), tick);
    return error == std::errc{} && end == text.data() + text.size() && tick >= 1;
}
}  // namespace

std::optional<SimReplayOptions> ParseSimReplay(const std::vector<std::string>& args,
                                               std::string& error) {
    // Without --replay anywhere, nothing is parsed and no error is set.
    bool asked = false;
    for (const std::string& a : args) asked = asked || a == "--replay";
    if (!asked) return std::nullopt;
    SimReplayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // A second --replay, or one with no value after it, falls to the usage error.
        if (a == "--replay" && hasValue && options.file.empty()) {
            options.file = args[++i];
        } else if (a == "--dump-at" && hasValue) {
            std::uint64_t tick = 0;
            if (!TickNumber(args[++i], tick)) {
                error = "--dump-at takes a tick number from 1";
                return options;
            }
            options.dumpAt.insert(tick);
        } else if (a == "--dump-each-tick") {
            options.dumpEachTick = true;
        } else {
            error = "usage: drownlight-sim --replay FILE [--dump-at TICK]... [--dump-each-tick]";
            return options;
        }
    }
    return options;
}

int RunSimReplay(const SimReplayOptions& options, std::ostream& out, std::ostream& err) {
    replay::Recording recording;
    try {
        recording = replay::Load(options.file);
    } catch (const replay::ReplayError& e) {
        err << "drownlight-sim: " << options.file << ": " << e.what() << '\n';
        return 2;
    }
    const bool cut = recording.cut;
    HeadlessPlatform world;
    // Every record is due at once: the virtual clock jumps to its recorded time.
    ReplayPlayer player(world, std::move(recording), {.paced = false, .fromShow = false});
    Program program(player);
    // The first Tick makes this 1, matching --dump-at's count from 1.
    std::uint64_t ticks = 0;
    program.Start();
    player.Run({[&] { return program.Finished(); }, [&] { return program.TimerInterval(); },
                [&] {
                    program.Tick();
                    ++ticks;
                    // With --dump-at 3 a line follows the third tick; a tick chosen both ways is
                    // still printed once.
                    if (options.dumpEachTick || options.dumpAt.count(ticks))
                        out << DumpJson(program, world) << '\n';
                }});
    // Flushing first puts the dumps made before the fault ahead of its message.
    if (!player.Fault().empty()) {
        out.flush();
        err << "drownlight-sim: " << options.file << ": " << player.Fault() << '\n';
        return 2;
    }
    out << DumpJson(program, world) << '\n';
    out.flush();
    // This is checked after the flush, so a failed write is caught before the cut-short note.
    if (!out) {
        err << "drownlight-sim: cannot write the output\n";
        return 1;
    }
    // A file cut short plays up to its last whole part, and says so.
    if (cut)
        err << "drownlight-sim: " << options.file
            << ": the recording is cut short: played up to its last whole part\n";
    return 0;
}

}  // namespace drownlight
