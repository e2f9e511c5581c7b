// drownlight-sim [SCENARIO_FILE]: runs a scenario from the file, or from standard input.
// drownlight-sim --replay FILE [--dump-at TICK]... [--dump-each-tick]: plays a recording.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "app/fd_input.hpp"
#include "app/replay_sim.hpp"
#include "app/scenario.hpp"

int main(int argc, char** argv) {
    std::string error;
    if (const auto replay = drownlight::ParseSimReplay({argv + 1, argv + argc}, error)) {
        if (!error.empty()) {
            std::cerr << "drownlight-sim: " << error << '\n';
            return 1;
        }
        return drownlight::RunSimReplay(*replay, std::cout, std::cerr);
    }
    if (argc > 2) {
        std::cerr << "usage: drownlight-sim [SCENARIO_FILE]\n";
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
