// The rules' fingerprint covers every source that decides the game: each source of the program
// is either in it or named here, with why it decides nothing a recording does not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/replay/replay_file.hpp"

namespace drownlight::testing {
namespace {

namespace fs = std::filesystem;

// Sources outside the fingerprint, by folder or file.
struct NotRules {
    // A prefix, not a whole path: a folder ends in "/" and a file entry ends in "." so that one
    // entry covers its .cpp, .hpp and .h alike. For example, "platform/files." matches files.cpp
    // but not files_windows.cpp, which needs its own entry.
    std::string_view path;
    const char* why;
};
// Consulted only for sources that are not in the rules, so a source matching both here and a rules
// folder is judged as rules and must be fingerprinted.
constexpr NotRules kNotRules[] = {
    {"app/", "entry points, the command line, scenarios and replays; Program is the rules' part"},
    {"assets/", "pictures, sounds and fonts: what is drawn and heard, not what happens"},
    {"platform/files.", "file input and output: a port changes it, the settings' values are rules"},
    {"platform/files_windows.", "the file helpers' Windows branch"},
    {"platform/paths.", "file names as UTF-8 text"},
    {"platform/system/",
     "what differs between systems: the command line, the standard streams, the user's "
     "folders, the runner's spool"},
    {"platform/headless/", "the virtual window layer behind drownlight-sim and the tests"},
    {"platform/hit_test.",
     "what the backends make of the mouse: the clicks they hand over are recorded"},
    {"platform/key_repeat.",
     "the backends' repeat of held keys: the keys they hand over are recorded"},
    {"platform/menu_",
     "what the backends make of keys and pads on the title and options screens: the clicks they "
     "hand over are recorded"},
    {"platform/monotonic_clock.", "the backends' clock: the readings the game takes are recorded"},
    {"platform/monotonic_clock_windows.", "the clock's Windows branch, recorded alike"},
    {"platform/pixel_scale.", "twips to pixels, for drawing and the mouse"},
    {"platform/sound_length.",
     "how long the backends wait for a sound: the clock readings are recorded"},
    {"platform/paint/", "drawing"},
    {"platform/replay/", "the recordings themselves: the format has a version of its own"},
    {"platform/sdl/", "the desktop's window layer: what it hands over is recorded"},
    {"platform/web/", "the browser's window layer"},
};

// Sources outside the rules' folders that are in it all the same.
constexpr std::string_view kRulesElsewhere[] = {
    "app/program.cpp",     "app/program.hpp",     "platform/element.hpp", "platform/platform.hpp",
    "platform/screen.cpp", "platform/screen.hpp", "platform/timing.cpp",  "platform/timing.hpp",
};
// Every source under these folders must be fingerprinted, with no exceptions.
constexpr std::string_view kRulesFolders[] = {"game/", "input/", "screens/", "sound/"};

// If path is shorter than start, substr returns all of path, and the comparison fails. For
// example, "ap" against "app/" compares "ap" with "app/" and gives false.
bool Under(std::string_view path, std::string_view start) {
    return path.substr(0, start.size()) == start;
}

TEST(RulesFingerprint, CoversEverySourceThatDecidesTheGame) {
    const auto& listed = replay::RulesFingerprintFiles();
    const std::set<std::string> fingerprinted(listed.begin(), listed.end());
    // Every source is checked as a path relative to this root, which is the form the fingerprint
    // list uses.
    const fs::path root = DROWNLIGHT_SOURCE_DIR;
    int sources = 0;
    // Only these top folders are walked, so test sources never count as program sources.
    for (const char* top : {"app", "assets", "game", "input", "platform", "screens", "sound"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h"))
                continue;
            ++sources;
            // generic_string gives forward slashes on every system, so the "/" prefixes match on
            // Windows too.
            const std::string path = fs::relative(entry.path(), root).generic_string();
            const bool inRules = std::any_of(std::begin(kRulesFolders), std::end(kRulesFolders),
                                             [&](std::string_view f) { return Under(path, f); }) ||
                                 std::find(std::begin(kRulesElsewhere), std::end(kRulesElsewhere),
                                           path) != std::end(kRulesElsewhere);
            const bool outside =
                std::any_of(std::begin(kNotRules), std::end(kNotRules),
                            [&](const NotRules& n) { return Under(path, n.path); });
            // Being in the rules takes precedence over any kNotRules entry.
            if (inRules) {
                EXPECT_TRUE(fingerprinted.count(path)) << path << " decides the game";
            } else {
                // Neither in the rules nor excused: each new source has to be placed on one side.
                EXPECT_TRUE(outside) << path << " is neither in the fingerprint nor named here";
                // An excused source may not be fingerprinted either.
                EXPECT_FALSE(fingerprinted.count(path)) << path;
            }
        }
    }
    // With a wrong or nearly empty root, the loop would check almost nothing and still pass; this
    // guards against that.
    EXPECT_GT(sources, 100);
    // The set drops duplicates while count_if counts each entry that exists, so the two sizes
    // match only if every listed file exists and none is listed twice.
    EXPECT_EQ(fingerprinted.size(),
              static_cast<std::size_t>(std::count_if(
                  listed.begin(), listed.end(), [&](auto& f) { return fs::exists(root / f); })));
}

TEST(RulesFingerprint, ShowsAsSixteenHexDigits) {
    // Zero-padded lowercase hex, so leading zeros are kept.
    EXPECT_EQ(replay::FingerprintText(0x0123456789abcdefULL), "0123456789abcdef");
    EXPECT_EQ(replay::FingerprintText(replay::RulesFingerprint()).size(), 16u);
}

}  // namespace
}  // namespace drownlight::testing
