// drownlight-sim [SCENARIO_FILE]: runs a scenario from the file, or from standard input.
// drownlight-sim --replay FILE [--dump-at TICK]... [--dump-each-tick]: plays a recording.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/replay_sim.hpp"
#include "app/scenario.hpp"
#include "platform/system/arguments.hpp"
#include "platform/system/paths.hpp"
#include "platform/system/standard_streams.hpp"

int main(int argc, char** argv) {
    // The output is compared byte for byte, and a CR in a scenario line belongs to it.
    drownlight::BinaryStandardStreams();
    const std::vector<std::string> args = drownlight::Utf8Arguments(argc, argv);
    std::string error;
    if (const auto replay = drownlight::ParseSimReplay(args, error)) {
        if (!error.empty()) {
            std::cerr << "drownlight-sim: " << error << '\n';
            return 1;
        }
        return drownlight::RunSimReplay(*replay, std::cout, std::cerr);
    }
    if (args.size() > 1) {
        std::cerr << "usage: drownlight-sim [SCENARIO_FILE]\n";
        return 1;
    }
    drownlight::ScenarioRunner runner;
    if (args.empty()) return runner.Run(std::cin, std::cout, std::cerr);
    std::ifstream file(drownlight::PathOf(args[0]), std::ios::binary);
    if (!file) {
        std::cerr << "drownlight-sim: cannot open " << args[0] << '\n';
        return 1;
    }
    return runner.Run(file, std::cout, std::cerr);
}
