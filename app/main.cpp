// The desktop program: the game on the SDL window layer.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/replay_library.hpp"
#include "app/replay_session.hpp"
#include "platform/paths.hpp"
#include "platform/sdl/program_folder.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/stop_signals.hpp"
#include "platform/sdl/test_pad.hpp"
#include "platform/system/standard_streams.hpp"

namespace {

namespace replay = drownlight::replay;

// --replays: the kept games, one a line.
int ListKeptGames(const std::string& folder) {
    // KeptGamesDir returns empty only when it found neither variable, nor a system folder.
    if (folder.empty()) {
        std::fprintf(stderr, "drownlight: no kept games (neither XDG_DATA_HOME nor HOME is set)\n");
        return 1;
    }
    const auto games = drownlight::KeptGames(folder);
    if (games.empty()) {
        std::printf("No games kept in %s yet.\n", folder.c_str());
        return 0;
    }
    // The list comes sorted earliest first from KeptGames. The current rules' fingerprint lets the
    // text mark games recorded under other rules.
    std::fputs(drownlight::KeptGamesText(games, replay::RulesFingerprint()).c_str(), stdout);
    return 0;
}

// A folder as --help shows it: whole, without "." parts.
std::string Shown(const std::string& folder) {
    std::error_code ec;
    // If the absolute path cannot be formed, the folder is shown as it was given.
    const std::filesystem::path whole = std::filesystem::absolute(drownlight::PathOf(folder), ec);
    if (ec) return folder;
    std::string text = drownlight::TextOf(whole.lexically_normal());
    // For example "./" becomes "/cwd/./", then "/cwd/", then "/cwd". The size test keeps the root
    // "/" whole.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    drownlight::AttachStandardStreams();
    // A stop signal ends the program at any moment, from the first one on.
    drownlight::CatchStopSignals();

    // The program's name is skipped when there is one, and argc 0 gives an empty list.
    const std::vector<const char*> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const drownlight::CommandLine line = drownlight::ParseCommandLine(args);
    // This is worked out before the action is known, because both --replays and the keeping of
    // games during play need it.
    const std::string gamesFolder =
        drownlight::KeptGamesDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // Status 2 for a bad command line, as the help text promises.
    if (line.action == drownlight::CommandLine::Action::BadUsage) {
        std::fprintf(stderr, "drownlight: %s\n%s\n", line.error.c_str(), drownlight::kTryHelp);
        return 2;
    }
    if (line.action == drownlight::CommandLine::Action::Version) {
        std::printf("drownlight %s (game rules %s)\n", DROWNLIGHT_VERSION,
                    replay::FingerprintText(replay::RulesFingerprint()).c_str());
        return 0;
    }
    if (line.action == drownlight::CommandLine::Action::ListReplays)
        return ListKeptGames(gamesFolder);
    // The settings folder is found before --help is handled, so the help can show it. When none is
    // found, the help still prints, with the placeholder.
    const std::optional<std::string> settingsDir =
        drownlight::SettingsDir(line, drownlight::FindSettingsPlaces(drownlight::ProgramFolder()));
    if (line.action == drownlight::CommandLine::Action::Help) {
        std::fputs(drownlight::UsageText(settingsDir ? Shown(*settingsDir) : "").c_str(), stdout);
        return 0;
    }
    if (!settingsDir) {
        std::fprintf(stderr, "drownlight: no home folder for the settings\n");
        return 1;
    }

    // A recording to play back is read and checked before any window opens, and so are the
    // files the run is to be written to.
    drownlight::ReplaySession session;
    std::string error;
    drownlight::KeepOptions keep{line.record, gamesFolder, line.keepLast, line.keepBest,
                                 [] { return static_cast<std::int64_t>(std::time(nullptr)); }};
    // The recording, the named files and the games' folder are checked here, before any window
    // opens, so these errors exit with 2 without a display.
    if (!session.Prepare({keep, line.replay, line.stateLog, *settingsDir}, error)) {
        std::fprintf(stderr, "drownlight: %s\n", error.c_str());
        return 2;
    }

    drownlight::SdlPlatform platform({line.fullscreen, line.scale, true});
    if (!platform.Open(error)) {
        std::fprintf(stderr, "drownlight: cannot open a display: %s\n", error.c_str());
        return 1;
    }
    // The platform may lower the scale to fit the desktop. A scale of 0 asks for none, so it never
    // warns.
    if (line.scale > platform.Scale()) {
        const SDL_Rect usable = platform.UsableArea();
        std::fprintf(stderr,
                     "drownlight: --scale %d does not fit the desktop (%dx%d usable pixels); "
                     "using scale %d\n",
                     line.scale, usable.w, usable.h, platform.Scale());
    }
    const auto testPad = drownlight::TestPad::FromEnvironment();  // the window tests' pad
    const int status = session.Run(platform);
    // A nonzero status from the session wins. Otherwise the stop signal's status is used, which
    // the help gives as 130 after Ctrl+C.
    return status != 0 ? status : drownlight::StopStatus();
}
