// The scenario runner behind drownlight-sim: the whole program on the headless window layer,
// driven one command at a time. Tests use it to play the game exactly as a scenario file does.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.hpp"
#include "platform/headless/headless_platform.hpp"

namespace drownlight {

namespace scenario {
struct Assignment;
}

// A line the runner cannot parse (unknown command, bad number, unknown name) or a command that
// cannot be carried out (a click on a screen that is not shown, a desktop size after start).
class ScenarioError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The dump's JSON line (without newline) of a program on any window layer. `platform` gives
// the clock and the sounds, messages and pointer moves since the previous dump, which it clears.
std::string DumpJson(Program& program, HeadlessPlatform& platform);

// The longest scenario line, in bytes: far more than any command needs, and it bounds what one
// line costs.
inline constexpr std::size_t kScenarioLineLimit = 64 * 1024;

class ScenarioRunner {
  public:
    ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    HeadlessPlatform platform;
    Program program{platform};
    Game& game = program.game;

    // Runs a whole scenario: every line is checked first, so a faulty line stops the run before
    // anything happens. The scenario is read one line at a time and its commands wait in a
    // temporary file, so its length costs no memory. Writes one JSON line per dump and print to
    // `out`, errors to `err`. Returns the exit status: 0 when the scenario ran, 2 for a faulty
    // line (or one longer than kScenarioLineLimit), 1 when the scenario cannot be read or the
    // output cannot be written.
    int Run(std::istream& in, std::ostream& out, std::ostream& err);

    // One scenario line: returns what it prints (a JSON line with its newline, or nothing).
    // Throws ScenarioError for a faulty line. Once the program has ended, only dump and print
    // still do anything.
    std::string Execute(std::string_view line);

    // The commands, one by one. Names and values as in a scenario; faults throw ScenarioError.
    void Seed(std::uint32_t seed);
    void Rand(double r);
    void Desktop(int widthPixels, int heightPixels);
    void Joy(std::int32_t x, std::int32_t y, std::uint32_t buttons);
    void JoyNone();
    void Start();
    void Click(const std::string& name);
    void Key(int code);
    void Queue(int code);
    void Tick(int firings = 1);
    void Wait(std::int64_t ms);
    void Set(const std::string& name, long long value);
    void Set(const std::string& name, const std::string& valueText);
    void Call(const std::string& name);
    std::string Dump();                                        // one JSON line, without newline
    std::string Print(const std::vector<std::string>& names);  // likewise

  private:
    // A parsed line, ready to run: returns what it prints.
    struct Command {
        bool prints = false;               // dump and print: still run after the program has ended
        std::function<std::string()> run;  // empty for a blank or comment line
    };
    Command Parse(std::string_view line);
    void Apply(const scenario::Assignment& assignment);  // a parsed set

    bool started_ = false;
};

}  // namespace drownlight
