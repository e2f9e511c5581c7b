// The desktop program: the game on the SDL window layer.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/replay_session.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/stop_signals.hpp"
#include "platform/system/paths.hpp"
#include "platform/system/standard_streams.hpp"
#include "platform/system/user_folders.hpp"

int main(int argc, char** argv) {
    drownlight::AttachStandardStreams();
    // A stop signal ends the program at any moment, from the first one on.
    drownlight::CatchStopSignals();

    const std::vector<const char*> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const drownlight::CommandLine line = drownlight::ParseCommandLine(args);
    switch (line.action) {
        case drownlight::CommandLine::Action::Help:
            std::fputs(drownlight::UsageText().c_str(), stdout);
            return 0;
        case drownlight::CommandLine::Action::Version:
            std::printf("drownlight %s\n", DROWNLIGHT_VERSION);
            return 0;
        case drownlight::CommandLine::Action::BadUsage:
            std::fprintf(stderr, "drownlight: %s\n%s", line.error.c_str(),
                         drownlight::UsageText().c_str());
            return 2;
        case drownlight::CommandLine::Action::Play:
            break;
    }
    std::string settingsDir = line.settingsDir;
    if (line.userSettings) {
        settingsDir = drownlight::KnownUserFolder(drownlight::UserFolder::Settings);
        if (settingsDir.empty())
            settingsDir =
                drownlight::UserSettingsDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        if (settingsDir.empty()) {
            std::fprintf(stderr, "drownlight: no home folder for the settings\n");
            return 1;
        }
        std::error_code ec;  // made on first use; a failure shows as unreadable settings
        std::filesystem::create_directories(drownlight::PathOf(settingsDir), ec);
    }

    // A recording to play back is read and checked before any window opens.
    drownlight::ReplaySession session;
    std::string error;
    if (!session.Prepare({line.record, line.replay, line.stateLog, settingsDir}, error)) {
        std::fprintf(stderr, "drownlight: %s\n", error.c_str());
        return 2;
    }

    drownlight::SdlPlatform platform({line.fullscreen, line.scale});
    if (!platform.Open(error)) {
        std::fprintf(stderr, "drownlight: cannot open a display: %s\n", error.c_str());
        return 1;
    }
    return session.Run(platform);
}
