// drownlight-sim [SCENARIO_FILE]: runs a scenario from the file, or from standard input.
// drownlight-sim --replay FILE [--dump-at TICK]... [--dump-each-tick]: plays a recording.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/replay_sim.hpp"
#include "app/scenario.hpp"
#include "platform/paths.hpp"
#include "platform/system/arguments.hpp"
#include "platform/system/standard_streams.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: drownlight-sim [SCENARIO_FILE]\n"
    "  or:  drownlight-sim --replay FILE [--dump-at TICK]... [--dump-each-tick]\n"
    "Runs the game headless, on a virtual clock. A scenario (from the file, or from\n"
    "standard input without one) drives it and prints a JSON line for each dump and\n"
    "print command; a recording made by drownlight is played back and the whole state\n"
    "printed at its end. CFG.INI is read and written in the working directory.\n"
    "\n"
    "  --replay FILE      play the recording in FILE back\n"
    "  --dump-at TICK     print the state after tick TICK as well (from 1; repeatable)\n"
    "  --dump-each-tick   print the state after every tick\n"
    "  -h, --help         show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 when the scenario ran or the recording played to its end; 2 for a\n"
    "scenario line that cannot be parsed or a recording that cannot be played; 1 for a\n"
    "file that cannot be opened, a bad command line or output that cannot be written.\n";

// Input whose every read fails, as reading a folder does.
class UnreadableInput : public std::streambuf {
  protected:
    int_type underflow() override { throw std::ios_base::failure("cannot read a folder"); }
};

constexpr const char* kTryHelp = "Try 'drownlight-sim --help' for more information.";

}  // namespace

int main(int argc, char** argv) {
    // The output is compared byte for byte, and a CR in a scenario line belongs to it.
    drownlight::BinaryStandardStreams();
    const std::vector<std::string> args = drownlight::Utf8Arguments(argc, argv);
    if (args.size() == 1) {
        const std::string_view arg = args[0];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "drownlight-sim " << DROWNLIGHT_VERSION << '\n';
            return 0;
        }
    }
    std::string error;
    if (const auto replay = drownlight::ParseSimReplay(args, error)) {
        if (!error.empty()) {
            std::cerr << "drownlight-sim: " << error << '\n' << kTryHelp << '\n';
            return 1;
        }
        return drownlight::RunSimReplay(*replay, std::cout, std::cerr);
    }
    if (args.size() > 1) {
        std::cerr << "drownlight-sim: one scenario file at most\n" << kTryHelp << '\n';
        return 1;
    }
    if (args.size() == 1 && args[0].size() > 1 && args[0][0] == '-') {
        std::cerr << "drownlight-sim: unknown option '" << args[0] << "'\n" << kTryHelp << '\n';
        return 1;
    }
    drownlight::ScenarioRunner runner;
    if (args.empty()) return runner.Run(std::cin, std::cout, std::cerr);
    // A folder cannot be read as a scenario. Not every C++ library says so when it is read
    // (libc++, the browser build's, reads a folder as an empty file): it is told here.
    std::error_code ec;
    if (std::filesystem::is_directory(drownlight::PathOf(args[0]), ec)) {
        UnreadableInput folder;
        std::istream input(&folder);
        return runner.Run(input, std::cout, std::cerr);
    }
    std::ifstream file(drownlight::PathOf(args[0]), std::ios::binary);
    if (!file) {
        std::cerr << "drownlight-sim: cannot open " << args[0] << '\n';
        return 1;
    }
    return runner.Run(file, std::cout, std::cerr);
}
