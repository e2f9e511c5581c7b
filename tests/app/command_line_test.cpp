// The desktop program's command line.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace drownlight::testing {
namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<const char*> args) {
    return ParseCommandLine(args);
}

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
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        const std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.action, c.action) << name;
        EXPECT_EQ(line.fullscreen, c.fullscreen) << name;
        EXPECT_EQ(line.scale, c.scale) << name;
        EXPECT_EQ(line.settingsDir, c.settingsDir) << name;
        EXPECT_EQ(line.userSettings, c.userSettings) << name;
        EXPECT_TRUE(line.error.empty()) << name;
    }
}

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
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, Action::BadUsage) << c.args[0];
        EXPECT_EQ(line.error, c.error) << c.args[0];
    }
}

TEST(CommandLineTest, ReplayOptions) {
    const CommandLine list = Parse({"--replays"});
    EXPECT_EQ(list.action, Action::ListReplays);
    const CommandLine play = Parse({"--replay", "best", "--keep-last=0", "--keep-best", "1000"});
    EXPECT_EQ(play.action, Action::Play);
    EXPECT_EQ(play.replay, "best");
    EXPECT_EQ(play.keepLast, 0);
    EXPECT_EQ(play.keepBest, 1000);
    const CommandLine defaults = Parse({"--record", "run.replay", "--state-log", "log"});
    EXPECT_EQ(defaults.record, "run.replay");
    EXPECT_EQ(defaults.stateLog, "log");
    EXPECT_EQ(defaults.keepLast, 20);
    EXPECT_EQ(defaults.keepBest, 10);
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"--keep-last", "-1"}, {"--keep-best", "1001"}, {"--keep-last=x"}}) {
        const CommandLine bad = Parse(args);
        EXPECT_EQ(bad.action, Action::BadUsage) << args[0];
        EXPECT_NE(bad.error.find("takes a whole number from 0 to 1000"), std::string::npos);
    }
    EXPECT_EQ(KeptGamesDir("/data", "/player-home"), "/data/drownlight/replays");
    EXPECT_EQ(KeptGamesDir(nullptr, "/player-home"),
              "/player-home/.local/share/drownlight/replays");
    EXPECT_EQ(KeptGamesDir(nullptr, nullptr), "");
}

TEST(CommandLineTest, UserSettingsFollowTheXdgRules) {
    EXPECT_EQ(UserSettingsDir("/cfg", "/player-home"), "/cfg/drownlight");
    EXPECT_EQ(UserSettingsDir(nullptr, "/player-home"), "/player-home/.config/drownlight");
    EXPECT_EQ(UserSettingsDir("", "/player-home"), "/player-home/.config/drownlight");
    EXPECT_EQ(UserSettingsDir("relative", "/player-home"), "/player-home/.config/drownlight");
    EXPECT_EQ(UserSettingsDir(nullptr, nullptr), "");
    EXPECT_EQ(UserSettingsDir(nullptr, ""), "");
}

TEST(CommandLineTest, HelpNamesEveryOption) {
    const std::string help = UsageText();
    for (const char* option :
         {"--fullscreen", "--scale N", "--settings-dir DIR", "--user-settings", "--record FILE",
          "--replays", "--replay best|last|FILE", "--keep-last N", "--keep-best N",
          "--state-log FILE", "--help", "--version", "Pause or P"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace drownlight::testing
