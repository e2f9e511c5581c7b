// The desktop program's command line.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace drownlight {

struct CommandLine {
    enum class Action { Play, Help, Version, BadUsage, ListReplays };
    Action action = Action::Play;
    bool fullscreen = false;
    int scale = 0;              // 0: chosen from the desktop's size
    std::string settingsDir;    // where CFG.INI lives, as named; empty: not named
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

// The text --help prints; `settingsFolder` is the folder CFG.INI would be kept in this time
// (empty when none can be found).
std::string UsageText(const std::string& settingsFolder);

// The line after a bad command line's error, as GNU tools print it.
inline constexpr const char* kTryHelp = "Try 'drownlight --help' for more information.";

// The game's folder under an XDG base directory: $XDG_..._HOME/drownlight when `xdgHome` is
// absolute (as the XDG rules say), else <home>/<belowHome>/drownlight; empty when neither.
std::string GameFolder(const char* xdgHome, const char* home, const char* belowHome);

// The kept games' folder: $XDG_DATA_HOME/drownlight/replays, or
// ~/.local/share/drownlight/replays; empty when neither can be found.
std::string KeptGamesDir(const char* xdgDataHome, const char* home);

// The user's settings folder: $XDG_CONFIG_HOME/drownlight, or ~/.config/drownlight when that
// is unset or not absolute (as the XDG rules say); empty when neither can be found.
std::string UserSettingsDir(const char* xdgConfigHome, const char* home);

// What the folder of CFG.INI is chosen from when the command line names none.
struct SettingsPlaces {
    std::string programFolder;  // the folder the program file is in; empty when unknown
    bool programFolderWritable = false;
    std::string userFolder;  // the user's settings folder; empty when there is none
};

// The places on this system: the user's folder from the environment, and whether the player
// may write to the program's folder. A port to another system gives its own user folder here.
SettingsPlaces FindSettingsPlaces(const std::string& programFolder);

// Whether the player may keep files in a folder. The system's own program folders (under /usr)
// never count, even for the administrator, who may write anywhere: nothing writes there while
// the game runs.
bool PlayerMayWrite(const std::string& folder);

// The folder CFG.INI lives in: the one --settings-dir names ("." is the working directory, the
// game's own rule); with --user-settings the user's folder; else the program's own folder when
// the player may write to it (a portable copy, a build tree), else the user's folder (the
// installed game), else the working directory. Nothing when --user-settings finds no folder.
std::optional<std::string> SettingsDir(const CommandLine& line, const SettingsPlaces& places);

}  // namespace drownlight
