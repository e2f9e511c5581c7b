#include "app/command_line.hpp"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace drownlight {

namespace {

using Action = CommandLine::Action;

// A whole scale from 1 to kMaxScale, or 0.
int ParseScale(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    return value >= 1 && value <= kMaxScale ? value : 0;
}

CommandLine Bad(std::string error) {
    CommandLine line;
    line.action = Action::BadUsage;
    line.error = std::move(error);
    return line;
}

// Options that take no value, and what each sets.
struct Flag {
    std::string_view name;
    void (*apply)(CommandLine&);
};
const Flag kFlags[] = {
    {"--help", [](CommandLine& c) { c.action = Action::Help; }},
    {"-h", [](CommandLine& c) { c.action = Action::Help; }},
    {"--version", [](CommandLine& c) { c.action = Action::Version; }},
    {"--fullscreen", [](CommandLine& c) { c.fullscreen = true; }},
    {"--user-settings",
     [](CommandLine& c) {
         c.userSettings = true;
         c.settingsDir.clear();
     }},
};

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool known = false;
        for (const Flag& flag : kFlags) {
            if (arg == flag.name) {
                flag.apply(line);
                known = true;
            }
        }
        if (known) continue;

        // Options with a value, given as "--name value" or "--name=value".
        std::string_view name = arg, value;
        bool hasValue = false;
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            hasValue = true;
        }
        std::string CommandLine::*file = nullptr;  // the options that name a file
        if (name == "--record") file = &CommandLine::record;
        if (name == "--replay") file = &CommandLine::replay;
        if (name == "--state-log") file = &CommandLine::stateLog;
        if (name != "--scale" && name != "--settings-dir" && !file)
            return Bad("unknown option '" + std::string(arg) + "'");
        if (!hasValue) {
            if (i + 1 >= args.size())
                return Bad("option '" + std::string(name) + "' needs a value");
            value = args[++i];
        }
        if (file) {
            if (value.empty()) return Bad(std::string(name) + " takes a file name");
            line.*file = value;
        } else if (name == "--scale") {
            line.scale = ParseScale(value);
            if (line.scale == 0)
                return Bad("--scale takes a whole number from 1 to " + std::to_string(kMaxScale));
        } else {
            if (value.empty()) return Bad("--settings-dir needs a folder");
            line.settingsDir = value;
            line.userSettings = false;
        }
    }
    if (!line.record.empty() && !line.replay.empty())
        return Bad("--record and --replay cannot go together");
    return line;
}

std::string UsageText(const std::string& settingsFolder) {
    return "Usage: drownlight [OPTION]...\n"
           "Steer a submarine through twelve levels of mines and collect the treasures.\n"
           "\n"
           "  --fullscreen         start showing the game fullscreen\n"
           "  --scale N            draw each game pixel N times as large (1 to " +
           std::to_string(kMaxScale) +
           "; less when\n"
           "                       the screens would not fit the desktop)\n"
           "  --settings-dir DIR   keep the settings file CFG.INI in DIR (made when first\n"
           "                       saved); '.' is the working directory\n"
           "  --user-settings      keep CFG.INI in $XDG_CONFIG_HOME/drownlight\n"
           "                       (~/.config/drownlight when unset)\n"
           "  --record FILE        record this run in FILE (without it, the last run is kept\n"
           "                       in $XDG_DATA_HOME/drownlight/last.replay)\n"
           "  --replay FILE        play the recording in FILE back; Escape ends it\n"
           "  --state-log FILE     write the whole state after every tick to FILE\n"
           "  -h, --help           show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "Without --settings-dir or --user-settings, CFG.INI is kept in the program's own\n"
           "folder when you may write there (a portable copy, a build tree), else in\n"
           "$XDG_CONFIG_HOME/drownlight. This time that is:\n"
           "  " +
           (settingsFolder.empty()
                ? std::string("(no folder: neither XDG_CONFIG_HOME nor HOME is set)")
                : settingsFolder) +
           "\n"
           "\n"
           "Keys: arrows (or the keypad's, NumLock off) steer, Space fires, Shift raises\n"
           "the shield, Pause or P pauses, Escape ends the game. Alt+Enter or F11 switches\n"
           "to fullscreen and back.\n"
           "\n"
           "Exit status: 0 when the game ends (130 after Ctrl+C), 1 when no display can be\n"
           "opened or it is lost, 2 for a bad command line or a recording that cannot be\n"
           "played.\n";
}

std::string GameFolder(const char* xdgHome, const char* home, const char* belowHome) {
    if (xdgHome && xdgHome[0] == '/') return std::string(xdgHome) + "/drownlight";
    if (home && home[0] != '\0') return std::string(home) + "/" + belowHome + "/drownlight";
    return {};
}

std::string UserSettingsDir(const char* xdgConfigHome, const char* home) {
    return GameFolder(xdgConfigHome, home, ".config");
}

SettingsPlaces FindSettingsPlaces(const std::string& programFolder) {
    SettingsPlaces places;
    places.programFolder = programFolder;
    places.programFolderWritable = !programFolder.empty() && PlayerMayWrite(programFolder);
    places.userFolder = UserSettingsDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    return places;
}

bool PlayerMayWrite(const std::string& folder) {
    const std::string_view path = folder;
    if (path == "/usr" || path.starts_with("/usr/")) return false;
    return ::access(folder.c_str(), W_OK) == 0;
}

std::optional<std::string> SettingsDir(const CommandLine& line, const SettingsPlaces& places) {
    if (!line.settingsDir.empty()) return line.settingsDir;
    if (line.userSettings) {
        if (places.userFolder.empty()) return std::nullopt;
        return places.userFolder;
    }
    if (places.programFolderWritable) return places.programFolder;
    if (!places.userFolder.empty()) return places.userFolder;
    return ".";
}

}  // namespace drownlight
