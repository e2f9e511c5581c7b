// The desktop program's command line.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace drownlight::testing {
namespace {

using Action = CommandLine::Action;

// The vectors hold only the options, with no program name before them: that is why "game.ini" as
// the first argument is reported as an unknown option rather than skipped.
CommandLine Parse(std::vector<const char*> args) {
    return ParseCommandLine(args);
}

// Each row checks all five parsed fields, so an option must leave the fields it does not name at
// their defaults: no fullscreen, scale 0 for none given, an empty settings folder and no user
// settings. The "--settings-dir=/x=y" row shows that only the first '=' splits an option from its
// value.
TEST(CommandLineTest, OptionsAndTheirValues) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        bool fullscreen;
        int scale;
        const char* settingsDir;
        bool userSettings;
    } cases[] = {
        {{}, Action::Play, false, 0, "", false},
        {{"--fullscreen"}, Action::Play, true, 0, "", false},
        {{"--scale", "3"}, Action::Play, false, 3, "", false},
        {{"--scale=16", "--fullscreen"}, Action::Play, true, 16, "", false},
        {{"--settings-dir", "a b/c"}, Action::Play, false, 0, "a b/c", false},
        {{"--settings-dir=/x=y"}, Action::Play, false, 0, "/x=y", false},
        {{"--user-settings"}, Action::Play, false, 0, "", true},
        // The later of the two settings places wins.
        {{"--user-settings", "--settings-dir", "d"}, Action::Play, false, 0, "d", false},
        {{"--settings-dir", "d", "--user-settings"}, Action::Play, false, 0, "", true},
        {{"--help"}, Action::Help, false, 0, "", false},
        {{"-h"}, Action::Help, false, 0, "", false},
        {{"--version"}, Action::Version, false, 0, "", false},
        // A value that looks like an option is still the value.
        {{"--settings-dir", "--help"}, Action::Play, false, 0, "--help", false},
    };
    // A failing row is named by its first argument, or "(none)" for the empty line; rows that
    // start alike, such as the two beginning "--user-settings", share a name.
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        const std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.action, c.action) << name;
        EXPECT_EQ(line.fullscreen, c.fullscreen) << name;
        EXPECT_EQ(line.scale, c.scale) << name;
        EXPECT_EQ(line.settingsDir, c.settingsDir) << name;
        EXPECT_EQ(line.userSettings, c.userSettings) << name;
        // A good line must leave no error text behind, whatever it sets.
        EXPECT_TRUE(line.error.empty()) << name;
    }
}

// Every row must give BadUsage and exactly this message. A scale of 0, 17, a negative one,
// trailing letters and a number too large for an int all share one message. "--help=1" shows that
// an option taking no value rejects "=value".
TEST(CommandLineTest, BadUsageSaysWhatWasWrong) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--fullscren"}, "unknown option '--fullscren'"},
        {{"-x"}, "unknown option '-x'"},
        {{"game.ini"}, "unknown option 'game.ini'"},
        {{"--help=1"}, "unknown option '--help=1'"},
        {{"--scale"}, "option '--scale' needs a value"},
        {{"--settings-dir"}, "option '--settings-dir' needs a value"},
        {{"--scale", "0"}, "--scale takes a whole number from 1 to 16"},
        {{"--scale", "17"}, "--scale takes a whole number from 1 to 16"},
        {{"--scale=2x"}, "--scale takes a whole number from 1 to 16"},
        {{"--scale", "-1"}, "--scale takes a whole number from 1 to 16"},
        {{"--scale", "99999999999999999999"}, "--scale takes a whole number from 1 to 16"},
        {{"--settings-dir="}, "--settings-dir needs a folder"},
        // A bad option wins over a help asked for before it.
        {{"--help", "--bad"}, "unknown option '--bad'"},
    };
    // Every row here has at least one argument, so c.args[0] is always there to name it.
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, Action::BadUsage) << c.args[0];
        EXPECT_EQ(line.error, c.error) << c.args[0];
    }
}

// "--replays" alone asks for the list. The keep counts take both spellings, "--keep-last=0" and
// "--keep-best 1000", and both ends of 0 to 1000 are accepted.
TEST(CommandLineTest, ReplayOptions) {
    const CommandLine list = Parse({"--replays"});
    EXPECT_EQ(list.action, Action::ListReplays);
    const CommandLine play = Parse({"--replay", "best", "--keep-last=0", "--keep-best", "1000"});
    EXPECT_EQ(play.action, Action::Play);
    EXPECT_EQ(play.replay, "best");
    EXPECT_EQ(play.keepLast, 0);
    EXPECT_EQ(play.keepBest, 1000);
    // A line that names neither keep count gets 20 last games and 10 best.
    const CommandLine defaults = Parse({"--record", "run.replay", "--state-log", "log"});
    EXPECT_EQ(defaults.record, "run.replay");
    EXPECT_EQ(defaults.stateLog, "log");
    EXPECT_EQ(defaults.keepLast, 20);
    EXPECT_EQ(defaults.keepBest, 10);
    // Out of range in either direction, or not a number at all, each bad count gives BadUsage and
    // the shared range message.
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"--keep-last", "-1"}, {"--keep-best", "1001"}, {"--keep-last=x"}}) {
        const CommandLine bad = Parse(args);
        EXPECT_EQ(bad.action, Action::BadUsage) << args[0];
        EXPECT_NE(bad.error.find("takes a whole number from 0 to 1000"), std::string::npos);
    }
    // The first argument, when given, is the base folder; without it the home folder's
    // .local/share is used, and with neither the result is empty.
    EXPECT_EQ(KeptGamesDir("/data", "/player-home"), "/data/drownlight/replays");
    EXPECT_EQ(KeptGamesDir(nullptr, "/player-home"),
              "/player-home/.local/share/drownlight/replays");
    EXPECT_EQ(KeptGamesDir(nullptr, nullptr), "");
}

// The config folder counts only when it is absolute: an empty or relative one falls back to the
// home folder's .config, and no home, or an empty one, gives "".
TEST(CommandLineTest, UserSettingsFollowTheXdgRules) {
    EXPECT_EQ(UserSettingsDir("/cfg", "/player-home"), "/cfg/drownlight");
    EXPECT_EQ(UserSettingsDir(nullptr, "/player-home"), "/player-home/.config/drownlight");
    EXPECT_EQ(UserSettingsDir("", "/player-home"), "/player-home/.config/drownlight");
    EXPECT_EQ(UserSettingsDir("relative", "/player-home"), "/player-home/.config/drownlight");
    EXPECT_EQ(UserSettingsDir(nullptr, nullptr), "");
    EXPECT_EQ(UserSettingsDir(nullptr, ""), "");
}

// Where CFG.INI lives: a folder named on the command line wins; else the program's own folder
// when the player may write there, else the user's folder, else the working directory.
TEST(CommandLineTest, SettingsFolderRules) {
    // Three cases: a program folder the player may write to, one they may not, and one with no
    // user folder to fall back on.
    const SettingsPlaces portable{"/games/drownlight", true, "/cfg/drownlight"};
    const SettingsPlaces installed{"/usr/games", false, "/cfg/drownlight"};
    const SettingsPlaces homeless{"/usr/games", false, ""};
    struct Case {
        std::vector<const char*> args;
        const SettingsPlaces& places;
        // No folder at all, std::nullopt, is expected only when --user-settings asks for a user
        // folder that does not exist.
        std::optional<std::string> folder;
    } cases[] = {
        {{}, portable, "/games/drownlight"},
        {{}, installed, "/cfg/drownlight"},
        {{}, homeless, "."},
        {{"--user-settings"}, portable, "/cfg/drownlight"},
        {{"--user-settings"}, installed, "/cfg/drownlight"},
        {{"--user-settings"}, homeless, std::nullopt},
        {{"--settings-dir", "."}, portable, "."},
        {{"--settings-dir", "saves"}, installed, "saves"},
        {{"--settings-dir", "saves"}, homeless, "saves"},
        {{"--user-settings", "--settings-dir", "."}, portable, "."},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const char* arg : c.args) name += std::string(arg) + " ";
        // The name lists every argument and the program folder, since several rows share their
        // arguments.
        name += "in " + c.places.programFolder;
        EXPECT_EQ(SettingsDir(Parse(c.args), c.places), c.folder) << name;
    }
}

TEST(CommandLineTest, ThePlayerMayWriteToTheirOwnFoldersOnly) {
    // The test's temporary folder is writable by the test process itself, so it serves as the
    // player's own folder; a folder inside it that does not exist counts as not writable.
    const std::string mine = ::testing::TempDir();
    EXPECT_TRUE(PlayerMayWrite(mine)) << mine;
    EXPECT_FALSE(PlayerMayWrite(mine + "/no-such-folder"));
    // The system's program folders, even to the administrator.
    EXPECT_FALSE(PlayerMayWrite("/usr/games"));
    EXPECT_FALSE(PlayerMayWrite("/usr/local/bin"));
    EXPECT_FALSE(PlayerMayWrite("/usr"));
    EXPECT_EQ(FindSettingsPlaces(mine).programFolderWritable, true);
    // An empty program folder is never writable.
    EXPECT_EQ(FindSettingsPlaces("").programFolderWritable, false);
}

TEST(CommandLineTest, HelpNamesEveryOptionAndTheSettingsFolder) {
    // The help must name each option with its argument form, the program folder on a line of its
    // own indented by two spaces, the pause keys and the text "130".
    const std::string help = UsageText("/games/drownlight");
    for (const char* option : {"--fullscreen", "--scale N", "--settings-dir DIR", "--user-settings",
                               "--record FILE", "--replays", "--replay best|last|FILE",
                               "--keep-last N", "--keep-best N", "--state-log FILE", "--help",
                               "--version", "Pause or P", "\n  /games/drownlight\n", "130"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // Nothing wider than a terminal's 80 columns.
    std::size_t start = 0;
    // The loop takes each line up to its newline, measured without it, then starts the next just
    // after it; text after the final newline is not checked.
    for (std::size_t end = help.find('\n'); end != std::string::npos;
         start = end + 1, end = help.find('\n', start))
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
}

}  // namespace
}  // namespace drownlight::testing
