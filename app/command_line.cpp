/*
 * Turns the program's arguments into a CommandLine and works out the folders that hold the
 * settings and the kept games. ParseCommandLine walks the arguments once. Options without a value
 * come from the kFlags table; options with one are matched by name and written through member
 * pointers. The first error ends parsing with a BadUsage line built by Bad. FindSettingsPlaces
 * gathers the candidate folders from the system and the environment. SettingsDir then picks one
 * from those and the parsed line, and UsageText shows that choice in the help text.
 */
#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/system/user_folders.hpp"

namespace drownlight {

namespace {

using Action = CommandLine::Action;

// A whole number from `low` to `high`, or -1.
int ParseCount(std::string_view text, int low, int high) {
    int value = 0;
    // from_chars takes no sign '+' and no spaces. A trailing "x" in "12x" leaves `end` short of
    // the text's end, and too large a number sets an error, so each of these gives -1. Empty text
    // also fails. With low 1, "0" is out of range and gives -1 too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return -1;
    return value >= low && value <= high ? value : -1;
}

// The line returned carries only the action and the message. Callers return it at once, so every
// option parsed before the error is dropped.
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
// An action set here overwrites an earlier one, so "--help --version" ends as Version.
// --user-settings clears a folder named earlier by --settings-dir, and --settings-dir clears
// userSettings, so the later of the two wins.
const Flag kFlags[] = {
    {"--help", [](CommandLine& c) { c.action = Action::Help; }},
    {"-h", [](CommandLine& c) { c.action = Action::Help; }},
    {"--version", [](CommandLine& c) { c.action = Action::Version; }},
    {"--fullscreen", [](CommandLine& c) { c.fullscreen = true; }},
    {"--replays", [](CommandLine& c) { c.action = Action::ListReplays; }},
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
        // Only arguments that begin with "--" split at '='. "--scale=3" gives name "--scale" and
        // value "3". Flags are compared whole above, so "--help=x" reaches here as "--help", which
        // is no value option, and is reported as unknown. "--record=" gives an empty value that is
        // still counted as given.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            hasValue = true;
        }
        // The member pointers let the three file options, and the two count options, share one
        // path each below.
        std::string CommandLine::*file = nullptr;  // the options that name a file
        if (name == "--record") file = &CommandLine::record;
        if (name == "--replay") file = &CommandLine::replay;
        if (name == "--state-log") file = &CommandLine::stateLog;
        int CommandLine::*keep = nullptr;  // the options that say how many games are kept
        if (name == "--keep-last") keep = &CommandLine::keepLast;
        if (name == "--keep-best") keep = &CommandLine::keepBest;
        if (name != "--scale" && name != "--settings-dir" && !file && !keep)
            return Bad("unknown option '" + std::string(arg) + "'");
        // The next argument is taken as the value whatever it looks like, so "--record
        // --fullscreen" records into a file named "--fullscreen". Advancing `i` keeps that value
        // from being read again as an option.
        if (!hasValue) {
            if (i + 1 >= args.size())
                return Bad("option '" + std::string(name) + "' needs a value");
            value = args[++i];
        }
        if (file) {
            if (value.empty()) return Bad(std::string(name) + " takes a file name");
            line.*file = value;
        } else if (keep) {
            // 0 is allowed here and means no games of that kind are kept. Any failure shows as the
            // -1 from ParseCount.
            line.*keep = ParseCount(value, 0, kMaxKeptGames);
            if (line.*keep < 0)
                return Bad(std::string(name) + " takes a whole number from 0 to " +
                           std::to_string(kMaxKeptGames));
        } else if (name == "--scale") {
            // ParseCount's -1 is turned into 0, the field's "chosen from the desktop" value, so
            // both cases take the one check below. For example, "--scale 20" gives -1, then 0,
            // then the error.
            line.scale = std::max(ParseCount(value, 1, kMaxScale), 0);
            if (line.scale == 0)
                return Bad("--scale takes a whole number from 1 to " + std::to_string(kMaxScale));
        } else {
            // Only --settings-dir reaches this branch: every other name was rejected as unknown
            // above.
            if (value.empty()) return Bad("--settings-dir needs a folder");
            line.settingsDir = value;
            line.userSettings = false;
        }
    }
    // This is checked after every argument has been read, so the order of the two options does not
    // matter. A repeated --record or --replay simply replaces the earlier one.
    if (!line.record.empty() && !line.replay.empty())
        return Bad("--record and --replay cannot go together");
    return line;
}

// An empty `settingsFolder` is shown as a placeholder line instead of a path.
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
           "  --user-settings      keep CFG.INI in " +
           std::string(UserFolderHelpName(UserFolder::Settings)) +
           "\n"
           "  --record FILE        record this run in FILE, as it is played (without it,\n"
           "                       each game is kept in " +
           UserFolderHelpName(UserFolder::Data) +
           "/replays)\n"
           "  --replays            list the kept games and exit\n"
           "  --replay best|last|FILE\n"
           "                       play back the best or the last kept game, or the\n"
           "                       recording in FILE; Escape ends it\n"
           "  --keep-last N        keep the last N games (default 20) ...\n"
           "  --keep-best N        ... and the N best by score (default 10)\n"
           "  --state-log FILE     write the whole state after every tick to FILE\n"
           "  -h, --help           show this help and exit\n"
           "  --version            show the version and the rules' fingerprint, and exit\n"
           "\n"
           "Without --settings-dir or --user-settings, CFG.INI is kept in the program's own\n"
           "folder when you may write there (a portable copy, a build tree), else in\n" +
           std::string(UserFolderHelpName(UserFolder::Settings)) +
           ". This time that is:\n"
           "  " +
           (settingsFolder.empty() ? std::string("(no folder for the settings: see above)")
                                   : settingsFolder) +
           "\n"
           "\n"
           "Keys: arrows (or the keypad's, NumLock off) steer, Space fires, Shift raises\n"
           "the shield, Pause or P pauses, Escape ends the game. Alt+Enter or F11 switches\n"
           "to fullscreen and back.\n"
           "\n"
           "Exit status: 0 when the game ends (130 after Ctrl+C), 1 when no display can be\n"
           "opened or it is lost, 2 for a bad command line, a file named on it that cannot\n"
           "be written or a recording that cannot be played.\n";
}

// A relative `xdgHome` is ignored and falls through to `home`. With xdgHome unset, home "/home/p"
// and belowHome ".config", the result is "/home/p/.config/drownlight". An unset or empty home
// gives an empty string, which callers take as no folder.
std::string GameFolder(const char* xdgHome, const char* home, const char* belowHome) {
    if (xdgHome && xdgHome[0] == '/') return std::string(xdgHome) + "/drownlight";
    if (home && home[0] != '\0') return std::string(home) + "/" + belowHome + "/drownlight";
    return {};
}

std::string KeptGamesDir(const char* xdgDataHome, const char* home) {
    // The system's own folder for the game's data where it names one (Windows:
    // %LOCALAPPDATA%\Drownlight).
    std::string folder = KnownUserFolder(UserFolder::Data);
    // An empty result from KnownUserFolder means the system names no folder, so the XDG rules are
    // used instead.
    if (folder.empty()) folder = GameFolder(xdgDataHome, home, ".local/share");
    // An empty folder stays empty rather than becoming "/replays", so callers can still test for
    // no folder.
    return folder.empty() ? folder : folder + "/replays";
}

std::string UserSettingsDir(const char* xdgConfigHome, const char* home) {
    return GameFolder(xdgConfigHome, home, ".config");
}

SettingsPlaces FindSettingsPlaces(const std::string& programFolder) {
    SettingsPlaces places;
    places.programFolder = programFolder;
    // Writability is tested only for a known folder, so an unknown one never counts as writable.
    places.programFolderWritable = !programFolder.empty() && PlayerMayWrite(programFolder);
    // The system's own folder for them where it names one (Windows: %APPDATA%\Drownlight).
    places.userFolder = KnownUserFolder(UserFolder::Settings);
    if (places.userFolder.empty())
        places.userFolder = UserSettingsDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    return places;
}

bool PlayerMayWrite(const std::string& folder) {
    const std::string_view path = folder;
    // This is a text test. "/usr" and anything under "/usr/" are refused, but "/usrx" is not, and
    // goes on to MayWriteIn.
    if (path == "/usr" || path.starts_with("/usr/")) return false;
    return MayWriteIn(folder);
}

// The order of preference runs: a named folder, then --user-settings, then the writable program
// folder, then the user folder, then ".". Only the --user-settings case can give nothing. The
// default path always ends with some folder.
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
