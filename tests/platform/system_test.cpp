// The system pieces of the platform layer that every system has: UTF-8 file names and files
// replaced whole. Built for Linux with the suite, and for Windows by scripts/build-windows.sh
// (system_tests.exe, run under Wine by scripts/test-windows.sh).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/system/paths.hpp"
#include "platform/system/replace_file.hpp"

namespace drownlight {
namespace {

namespace fs = std::filesystem;

// A fresh folder of the test's own, removed with everything in it at the end.
class Folder {
  public:
    Folder() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("drownlight-system-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }
    std::string Text() const { return TextOf(path_); }

  private:
    fs::path path_;
};

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(TextOf(entry.path().filename()));
    return names;
}

TEST(PathsTest, Utf8NamesNameTheSameFilesBothWays) {
    // Plain ASCII, Latin letters, Greek, Japanese and a letter beyond the 16-bit range.
    const std::string names[] = {"plain", "réglages", "Ω mines", "潜水艦", "\xF0\x9F\x90\x9F fish"};
    for (const std::string& name : names) {
        Folder folder;
        EXPECT_EQ(TextOf(PathOf(name)), name);
        const std::string file = folder.Text() + "/" + name;
        std::ofstream(PathOf(file), std::ios::binary) << "x";
        EXPECT_EQ(Names(folder.path()), std::vector<std::string>{name}) << name;
        EXPECT_EQ(Contents(PathOf(file)), "x") << name;
    }
}

TEST(ReplaceFileTest, TheFileTakesTheNewBytesWholeAndNoTemporaryStays) {
    struct Case {
        const char* what;
        const char* before;  // nullptr: no file yet
        bool leftover;       // a temporary from a replacement cut short lies there
    } cases[] = {
        {"a new file", nullptr, false},
        {"an old file replaced", "old settings\r\n", false},
        {"a leftover temporary taken over", "old settings\r\n", true},
    };
    for (const Case& c : cases) {
        Folder folder;
        const fs::path path = folder.path() / "CFG.INI";
        const fs::path temporary = folder.path() / "CFG.INI.tmp";
        if (c.before) std::ofstream(path, std::ios::binary) << c.before;
        if (c.leftover) std::ofstream(temporary, std::ios::binary) << "half a save, longer than";
        std::string error;
        // CR LF stays as it is: no text mode on the way.
        EXPECT_TRUE(ReplaceFileWhole(path, temporary, " 1 \r\n 0 \r\n", error)) << c.what << error;
        EXPECT_EQ(Contents(path), " 1 \r\n 0 \r\n") << c.what;
        EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"CFG.INI"}) << c.what;
    }
}

TEST(ReplaceFileTest, AFailureSaysWhyAndLeavesNothing) {
    Folder folder;
    const fs::path missing = folder.path() / "no such folder";
    std::string error;
    EXPECT_FALSE(ReplaceFileWhole(missing / "CFG.INI", missing / "CFG.INI.tmp", "1", error));
    EXPECT_FALSE(error.empty());
    // A folder in the file's place stays as it was, and so does what it holds.
    fs::create_directory(folder.path() / "CFG.INI");
    std::ofstream(folder.path() / "CFG.INI" / "inside", std::ios::binary) << "kept";
    error.clear();
    EXPECT_FALSE(
        ReplaceFileWhole(folder.path() / "CFG.INI", folder.path() / "CFG.INI.tmp", "1", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Contents(folder.path() / "CFG.INI" / "inside"), "kept");
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"CFG.INI"});
}

TEST(ReplaceFileTest, ALinkInTheFilesPlaceIsReplacedNotWrittenThrough) {
    Folder folder;
    const fs::path elsewhere = folder.path() / "elsewhere";
    std::ofstream(elsewhere, std::ios::binary) << "not ours";
    std::error_code ec;
    fs::create_symlink(elsewhere, folder.path() / "CFG.INI", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    std::string error;
    EXPECT_TRUE(
        ReplaceFileWhole(folder.path() / "CFG.INI", folder.path() / "CFG.INI.tmp", "new", error))
        << error;
    EXPECT_FALSE(fs::is_symlink(folder.path() / "CFG.INI"));
    EXPECT_EQ(Contents(folder.path() / "CFG.INI"), "new");
    EXPECT_EQ(Contents(elsewhere), "not ours");
}

}  // namespace
}  // namespace drownlight
