// drownlight-sim --replay FILE: a recording played back on the headless window layer, with the
// whole state dumped at its end (and after chosen ticks), so a recorded game is a test case.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace drownlight {

struct SimReplayOptions {
    std::string file;
    std::set<std::uint64_t> dumpAt;  // tick numbers, from 1
    bool dumpEachTick = false;
};

// The replay options when the arguments ask for a replay (any of them is --replay); nothing
// when they do not. A faulty option sets `error`.
std::optional<SimReplayOptions> ParseSimReplay(const std::vector<std::string>& args,
                                               std::string& error);

// Plays the recording and writes one dump line per chosen tick and one at the end. Returns
// the exit status: 0 played to its end (a file cut short is played up to its last whole part,
// with one line on `err` that says so), 2 for a file that cannot be played (one line on `err`,
// nothing on `out`) or a game that parts from its recording or is handed what the desktop
// could not have given it, 1 when the output fails.
int RunSimReplay(const SimReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace drownlight
