// A short recorded session on the headless window layer (the title, the options, a game of some
// ticks abandoned by Escape, back to the title, Quit), with the stream's length after each step
// of the run, so that tests can cut it or slip records in between its steps.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/replay/replay_player.hpp"
#include "platform/replay/replay_recorder.hpp"

namespace drownlight::testing {

struct RecordedSession {
    replay::Recording recording;  // the whole run, its end recorded
    // The stream's length after the program's start and after each step, by name: "start",
    // "begin" (the title's Start), "game" (the options' Start), "tick N", "escape", "title"
    // (the tick that goes back to the title), "quit".
    std::map<std::string, std::size_t> after;
};

// Run in a folder of its own: the game reads and writes CFG.INI there. `gapMs` is the time
// between ticks (the timer's interval when 0).
inline RecordedSession RecordSession(int ticks = 30, std::int64_t gapMs = 0) {
    HeadlessPlatform world;
    ReplayRecorder recorder(world);
    Program program(recorder);
    Game& game = program.game;
    RecordedSession out;
    std::string step = "start";
    recorder.SetBoundaryHook([&] { out.after[step] = recorder.Recording().stream.size(); });
    auto click = [&](Screen& screen, const char* name, const char* as) {
        const Element* e = screen.find(name);
        if (!e) std::abort();
        step = as;
        world.clock += 700;
        world.Click(screen, static_cast<int>(e - screen.Elements.data()));
    };
    program.Start();
    out.after["start"] = recorder.Recording().stream.size();
    click(game.UnivTS(), "Begin", "begin");
    click(game.options, "OKBtn", "game");
    int tick = 0;
    recorder.Run({[&] {
                      if (tick >= ticks) return true;
                      step = "tick " + std::to_string(++tick);
                      if (gapMs > 0) world.clock += gapMs;
                      return false;
                  },
                  [&] { return program.TimerInterval(); }, [&] { program.Tick(); }});
    step = "escape";
    world.Key(27);
    step = "title";
    recorder.Run({[&] { return program.Finished() || game.univTS.Visible; },
                  [&] { return program.TimerInterval(); }, [&] { program.Tick(); }});
    click(game.univTS, "Quit", "quit");
    out.recording = replay::Decode(recorder.FileBytes());
    return out;
}

// The recording with its stream replaced, its summary made true again, as a crafted file
// would be.
inline replay::Recording WithStream(replay::Recording recording, std::vector<std::uint8_t> stream) {
    recording.stream = std::move(stream);
    const replay::StreamCounts counts = replay::CountStream(recording.stream, recording.version);
    recording.records = counts.records;
    recording.ticks = counts.ticks;
    recording.lengthMs = counts.lengthMs;
    return recording;
}

// The stream with `records` slipped in at `at`.
inline std::vector<std::uint8_t> Inserted(
    const std::vector<std::uint8_t>& stream, std::size_t at,
    const std::function<void(replay::StreamWriter&)>& records) {
    std::vector<std::uint8_t> out(stream.begin(), stream.begin() + static_cast<long>(at));
    replay::StreamWriter writer(out);
    records(writer);
    out.insert(out.end(), stream.begin() + static_cast<long>(at), stream.end());
    return out;
}

// A recording played on `world` to its end (or its fault): the player and the program after it.
struct Playback {
    std::unique_ptr<ReplayPlayer> player;
    std::unique_ptr<Program> program;
};
inline Playback PlayBack(Platform& world, replay::Recording recording, PlaybackOptions options) {
    Playback played;
    played.player = std::make_unique<ReplayPlayer>(world, std::move(recording), options);
    played.program = std::make_unique<Program>(*played.player);
    Program& program = *played.program;
    program.Start();
    played.player->Run({[&] { return program.Finished(); }, [&] { return program.TimerInterval(); },
                        [&] { program.Tick(); }});
    return played;
}

// The state a dump line shows, without the clock and the lists of what happened since the dump
// before.
inline std::string StateOf(const std::string& dump) {
    const std::size_t from = dump.find("\"Screens\"");
    return dump.substr(from, dump.find(", \"Sounds\": ") - from);
}

}  // namespace drownlight::testing
