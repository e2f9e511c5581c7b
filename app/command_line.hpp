// The desktop program's command line.
#pragma once

#include <span>
#include <string>

namespace drownlight {

struct CommandLine {
    enum class Action { Play, Help, Version, BadUsage, ListReplays };
    Action action = Action::Play;
    bool fullscreen = false;
    int scale = 0;              // 0: chosen from the desktop's size
    std::string settingsDir;    // where CFG.INI lives; empty: the working directory
    bool userSettings = false;  // CFG.INI in the user's configuration folder
    std::string record;         // where the run is recorded; empty: each game in the kept games
    std::string replay;         // a recording to play back: "best", "last" or a file
    std::string stateLog;       // the whole state after every tick, for comparing runs
    int keepLast = 20;          // the kept games: the latest ones ...
    int keepBest = 10;          // ... and the best by score
    std::string error;          // what was wrong, for BadUsage
};

inline constexpr int kMaxScale = 16;
inline constexpr int kMaxKeptGames = 1000;

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const char* const> args);

// The text --help prints (and, after the error, a bad command line).
std::string UsageText();

// The game's folder under an XDG base directory: $XDG_..._HOME/drownlight when `xdgHome` is
// absolute (as the XDG rules say), else <home>/<belowHome>/drownlight; empty when neither.
std::string GameFolder(const char* xdgHome, const char* home, const char* belowHome);

// The kept games' folder: $XDG_DATA_HOME/drownlight/replays, or
// ~/.local/share/drownlight/replays; empty when neither can be found.
std::string KeptGamesDir(const char* xdgDataHome, const char* home);

// The user's settings folder: $XDG_CONFIG_HOME/drownlight, or ~/.config/drownlight when that
// is unset or not absolute (as the XDG rules say); empty when neither can be found.
std::string UserSettingsDir(const char* xdgConfigHome, const char* home);

}  // namespace drownlight
