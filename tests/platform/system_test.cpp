// The system pieces of the platform layer that every system has: UTF-8 file names and the file
// helpers. Built for Linux with the suite, and for Windows by scripts/build-windows.sh
// (system_tests.exe, run under Wine by scripts/test-windows.sh).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/paths.hpp"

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

// The file helpers through UTF-8 names, as every system has them (tests/platform/files_test.cpp
// holds the POSIX cases: pipes, permissions, links planted under the temporary's name).
TEST(FileHelpersTest, AFileTakesTheNewBytesWholeAndNoTemporaryStays) {
    struct Case {
        const char* what;
        const char* before;  // nullptr: no file yet
        bool leftover;       // a temporary from a save cut short lies there
    } cases[] = {
        {"a new file", nullptr, false},
        {"an old file replaced", "old settings\r\n", false},
        {"a leftover temporary taken over", "old settings\r\n", true},
    };
    for (const Case& c : cases) {
        Folder folder;
        const std::string path = folder.Text() + "/réglages Ω.ini";
        if (c.before) std::ofstream(PathOf(path), std::ios::binary) << c.before;
        if (c.leftover)
            std::ofstream(PathOf(files::TemporaryOf(path)), std::ios::binary) << "half a save";
        std::string error;
        // CR LF stays as it is: no text mode on the way.
        EXPECT_TRUE(files::ReplaceWhole(path, " 1 \r\n 0 \r\n", error)) << c.what << error;
        EXPECT_EQ(files::ReadBeginning(path, 100), " 1 \r\n 0 \r\n") << c.what;
        EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"réglages Ω.ini"}) << c.what;
    }
}

TEST(FileHelpersTest, AFailureSaysWhyAndLeavesNothing) {
    Folder folder;
    std::string error;
    EXPECT_FALSE(files::ReplaceWhole(folder.Text() + "/no such folder/CFG.INI", "1", error));
    EXPECT_FALSE(error.empty());
    // A folder in the file's place stays as it was, and so does what it holds.
    fs::create_directory(folder.path() / "CFG.INI");
    std::ofstream(folder.path() / "CFG.INI" / "inside", std::ios::binary) << "kept";
    error.clear();
    EXPECT_FALSE(files::ReplaceWhole(folder.Text() + "/CFG.INI", "1", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Contents(folder.path() / "CFG.INI" / "inside"), "kept");
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"CFG.INI"});
    EXPECT_FALSE(files::ReadBeginning(folder.Text() + "/CFG.INI", 100));
}

// A file written as it goes holds what was appended at once, and is kept from removal while
// open, whether it was made new or put in place of another.
TEST(FileHelpersTest, AnAppendFileIsInUseWhileOpen) {
    for (const bool replace : {false, true}) {
        Folder folder;
        const std::string path = folder.Text() + "/game Ω.replay";
        if (replace) std::ofstream(PathOf(path), std::ios::binary) << "an older game";
        files::AppendFile file;
        std::string error;
        const std::uint8_t first[] = {'D', 'L'};
        const std::uint8_t more[] = {'\r', '\n', 0};
        ASSERT_TRUE(replace ? file.Replace(path, first, error)
                            : file.Create(path, error) && file.Append(first, error))
            << error;
        ASSERT_TRUE(file.Append(more, error)) << error;
        EXPECT_EQ(files::ReadBeginning(path, 100), std::string("DL\r\n\0", 5)) << replace;
        EXPECT_FALSE(files::RemoveUnlessInUse(path)) << replace;
        EXPECT_TRUE(file.Sync(error)) << error;
        file.Close();
        EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"game Ω.replay"}) << replace;
        EXPECT_TRUE(files::RemoveUnlessInUse(path)) << replace;
        EXPECT_TRUE(Names(folder.path()).empty()) << replace;
    }
}

TEST(FileHelpersTest, ALinkInTheFilesPlaceIsReplacedNotWrittenThrough) {
    Folder folder;
    const fs::path elsewhere = folder.path() / "elsewhere";
    std::ofstream(elsewhere, std::ios::binary) << "not ours";
    std::error_code ec;
    fs::create_symlink(elsewhere, folder.path() / "CFG.INI", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    std::string error;
    EXPECT_TRUE(files::ReplaceWhole(folder.Text() + "/CFG.INI", "new", error)) << error;
    EXPECT_FALSE(fs::is_symlink(folder.path() / "CFG.INI"));
    EXPECT_EQ(Contents(folder.path() / "CFG.INI"), "new");
    EXPECT_EQ(Contents(elsewhere), "not ours");
}

}  // namespace
}  // namespace drownlight
