// drownlight-sim [SCENARIO_FILE]: runs a scenario from the file, or from standard input.
// drownlight-sim --replay FILE [--dump-at TICK]... [--dump-each-tick]: plays a recording.
#include <fstream>
#include <iostream>

#include "app/replay_sim.hpp"
#include "app/scenario.hpp"
#include "platform/system/standard_streams.hpp"

int main(int argc, char** argv) {
    // The output is compared byte for byte, and a CR in a scenario line belongs to it.
    drownlight::BinaryStandardStreams();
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
    drownlight::ScenarioRunner runner;
    if (argc == 1) return runner.Run(std::cin, std::cout, std::cerr);
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "drownlight-sim: cannot open " << argv[1] << '\n';
        return 1;
    }
    return runner.Run(file, std::cout, std::cerr);
}
