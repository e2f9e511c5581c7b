// The desktop program: the game on the SDL window layer.
#include <cstdio>
#include <string>

#include "app/program.hpp"
#include "platform/sdl/sdl_platform.hpp"

int main() {
    drownlight::SdlPlatform platform;
    std::string error;
    if (!platform.Open(error)) {
        std::fprintf(stderr, "drownlight: cannot open a display: %s\n", error.c_str());
        return 1;
    }
    drownlight::Program program(platform);
    program.Start();
    platform.Run({[&] { return program.Finished(); }, [&] { return program.TimerInterval(); },
                  [&] { program.Tick(); }});
    return 0;
}
