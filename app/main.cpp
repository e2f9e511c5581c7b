// The desktop program: the game on the SDL window layer.
#include <cstdio>
#include <string>
#include <vector>

#include "app/replay_session.hpp"
#include "platform/sdl/sdl_platform.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    drownlight::ReplayOptions replay;
    drownlight::ReplaySession session;
    std::string error;
    if (!drownlight::TakeReplayOptions(args, replay, error) || !session.Prepare(replay, error)) {
        std::fprintf(stderr, "drownlight: %s\n", error.c_str());
        return 2;
    }
    if (!args.empty()) {
        std::fprintf(stderr, "drownlight: unknown option %s\n", args.front().c_str());
        return 2;
    }
    drownlight::SdlPlatform platform;
    if (!platform.Open(error)) {
        std::fprintf(stderr, "drownlight: cannot open a display: %s\n", error.c_str());
        return 1;
    }
    return session.Run(platform);
}
