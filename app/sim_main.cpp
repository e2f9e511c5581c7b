// drownlight-sim [SCENARIO_FILE]: runs a scenario from the file, or from standard input.
// drownlight-sim --replay FILE [--dump-at TICK]... [--dump-each-tick]: plays a recording.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <string_view>

#include "app/fd_input.hpp"
#include "app/replay_sim.hpp"
#include "app/scenario.hpp"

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

constexpr const char* kTryHelp = "Try 'drownlight-sim --help' for more information.";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        const std::string_view arg = argv[1];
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
    if (const auto replay = drownlight::ParseSimReplay({argv + 1, argv + argc}, error)) {
        if (!error.empty()) {
            std::cerr << "drownlight-sim: " << error << '\n' << kTryHelp << '\n';
            return 1;
        }
        return drownlight::RunSimReplay(*replay, std::cout, std::cerr);
    }
    if (argc > 2) {
        std::cerr << "drownlight-sim: one scenario file at most\n" << kTryHelp << '\n';
        return 1;
    }
    if (argc == 2 && argv[1][0] == '-' && argv[1][1] != '\0') {
        std::cerr << "drownlight-sim: unknown option '" << argv[1] << "'\n" << kTryHelp << '\n';
        return 1;
    }
#ifndef O_BINARY
    constexpr int O_BINARY = 0;  // only Windows has a text mode to turn off
#endif
    const int fd = argc == 1 ? STDIN_FILENO : ::open(argv[1], O_RDONLY | O_BINARY);
    if (fd < 0) {
        std::cerr << "drownlight-sim: cannot open " << argv[1] << '\n';
        return 1;
    }
    drownlight::FdInput buffer(fd);
    std::istream scenario(&buffer);
    drownlight::ScenarioRunner runner;
    const int status = runner.Run(scenario, std::cout, std::cerr);
    if (fd != STDIN_FILENO) ::close(fd);
    return status;
}
