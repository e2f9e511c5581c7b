/*
 * Checks how the game turns its settings into the text of CFG.INI and back, and what the screens
 * do with that file. The first two tests call FormatSettings and ParseSettings directly. The rest
 * use the ScreensTest fixture's folder, platform probe and helpers to drive a run: StartRun or
 * program->Start reads the file into the option boxes and the speed values, and ClickBegin, Click
 * and ClickStart make the save that writes it. They cover start-up reads, saves into a named
 * folder, read-only, linked, unwritable and damaged files, leftover temporary files, and saves
 * that are killed or run in parallel.
 */
#include "screens/settings.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "tests/disk_limit.hpp"
#include "tests/screens/fixture.hpp"

namespace drownlight::testing {
namespace {

// Six lines of space, digit, space and CRLF, five bytes each, so 30 bytes: speed 1 and the five
// options clear.
const std::string kDefaultFile = " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n";
// The title screen's warning when the file is missing or not fully readable; the tests compare it
// character for character.
const std::string kMessage = "Cannot Find Or Access CFG.INI... Using 'Normal Default' settings.";

// A speed of nullopt is written as a bare CRLF, so the last case is 2 + 5 * 5 = 27 bytes rather
// than 30.
TEST(SettingsFormatTest, ValuesAsSpaceDigitsSpaceAndEmptySpeedAsEmptyLine) {
    EXPECT_EQ(FormatSettings(Settings{}), kDefaultFile);
    EXPECT_EQ(FormatSettings(Settings{}).size(), 30u);
    EXPECT_EQ(FormatSettings(Settings{6, {1, 0, 1, 0, 1}}),
              " 6 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n");
    EXPECT_EQ(FormatSettings(Settings{std::nullopt, {0, 1, 0, 0, 0}}),
              "\r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n");
}

// ParseSettings fills six optional slots in file order, and complete is true only when all six
// hold a number. A slot whose text is not wholly a number stays empty: a word, a number followed
// by letters, or an embedded NUL. Anything after the sixth value is not read.
TEST(SettingsParseTest, SeparatorsBlanksNumbersAndCounts) {
    using V = std::optional<double>;
    // e marks a slot that the parser must leave empty.
    const V e = std::nullopt;
    struct Case {
        const char* name;
        std::string text;
        std::array<V, 6> values;
        bool complete;
    } cases[] = {
        {"default file", kDefaultFile, {1, 0, 0, 0, 0, 0}, true},
        {"commas on one line", "1, 0, 1, 0, 0, 0", {1, 0, 1, 0, 0, 0}, true},
        {"empty first line", "\r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n", {e, 0, 1, 0, 0, 0}, true},
        {"bare LF and CR line ends", "5\n1\r0\n0\n0\n1", {5, 1, 0, 0, 0, 1}, true},
        {"tabs, signs, zeros and points",
         "\t02\t\r\n+1\r\n1.0\r\n-0\r\n 0 \r\n1e0",
         {2, 1, 1, 0, 0, 1},
         true},
        {"values after the sixth ignored",
         kDefaultFile + "junk\r\n9\r\n",
         {1, 0, 0, 0, 0, 0},
         true},
        {"fewer than six", " 2 \r\n 1 \r\n", {2, 1, e, e, e, e}, false},
        {"empty file", "", {e, e, e, e, e, e}, false},
        {"a single line end", "\r\n", {e, e, e, e, e, e}, false},
        {"text where a number belongs",
         "fast\r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n",
         {e, 1, 0, 0, 0, 0},
         false},
        {"words the number conversion knows are still text",
         "inf\r\n 1 \r\n nan \r\n-inf\r\n+nan\r\n 0 \r\n",
         {e, 1, e, e, e, 0},
         false},
        {"number followed by text",
         " 1x \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n",
         {e, 1, 0, 0, 0, 0},
         false},
        {"a NUL inside a value",
         std::string(" 3\0 \r\n 1 \r\n0\r\n0\r\n0\r\n0\r\n", 24),
         {e, 1, 0, 0, 0, 0},
         false},
        {"last line without its line end",
         " 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1",
         {3, 0, 0, 0, 0, 1},
         true},
        {"blanks after the last line end do not make a value",
         " 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n  ",
         {3, 0, 0, 0, 0, e},
         false},
    };
    for (const Case& c : cases) {
        const ParsedSettings parsed = ParseSettings(c.text);
        EXPECT_EQ(parsed.complete, c.complete) << c.name;
        // Every slot is compared, so a case also shows which values survive next to a bad one.
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(parsed.values[i], c.values[i]) << c.name << ", value " << i;
    }
}

// A named fixture so these tests can share UnwritableTest below.
class SettingsFileTest : public ScreensTest {};

// What a start-up makes of the file: the check boxes, the speed and whether the title screen
// tells the player.
TEST_F(SettingsFileTest, StartUpReadsTheFileIntoTheBoxesAndTheSpeed) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        // Each string is five speed boxes, a space, then the five options, with '1' for checked.
        const char* boxes;  // DefSpeed Frame2 Frame3 Slow2 Slow3, then the five options
        // Speeds map to Mult and TDel as 1→(1,39), 2→(1,30), 3→(2,25), 5→(1,46), 6→(1,54). Any
        // other speed, including an empty first line, falls back to the DefSpeed box with speed
        // 1's values.
        int Mult, TDel;
        bool message;
    } cases[] = {
        {"no file", std::nullopt, "10000 00000", 1, 39, true},
        {"default file", kDefaultFile, "10000 00000", 1, 39, false},
        {"speed 1", " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "10000 00000", 1, 39, false},
        {"speed 2", " 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "01000 00000", 1, 30, false},
        {"speed 3", " 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "00100 00000", 2, 25, false},
        {"speed 5", " 5 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "00010 00000", 1, 46, false},
        {"speed 6", " 6 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "00001 00000", 1, 54, false},
        {"speed 4 does not exist", " 4 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "10000 00000", 1,
         39, false},
        {"speed 7 does not exist", " 7 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "10000 10000", 1,
         39, false},
        {"empty first line", "\r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n", "10000 01000", 1, 39,
         false},
        {"six values on one line", "1, 0, 1, 0, 0, 0", "10000 01000", 1, 39, false},
        {"every option", " 5 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n", "00010 11111", 1, 46, false},
        {"an option of 2 is clear", " 1 \r\n 2 \r\n 1 \r\n 2 \r\n 1 \r\n 2 \r\n", "10000 01010", 1,
         39, false},
        {"fewer than six values", " 6 \r\n 1 \r\n", "00001 10000", 1, 54, true},
        {"text for the speed", "fast\r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n", "10000 00100", 1, 39,
         true},
        {"empty file", "", "10000 00000", 1, 39, true},
        {"a word for an option", " 2 \r\n nan \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n", "01000 01000", 1,
         30, true},
    };
    // "an option of 2 is clear" shows that only a 1 checks a box. The short and partly textual
    // files still apply what they do hold, yet still show the message.
    for (const Case& c : cases) {
        std::error_code ec;
        // The error_code overload keeps a missing file from throwing, and removing first keeps one
        // case's file from reaching the next.
        fs::remove(folder / "CFG.INI", ec);
        if (c.file) WriteSettingsFile(*c.file);
        StartRun();
        EXPECT_EQ(Boxes(), c.boxes) << c.name;
        EXPECT_EQ(s().Mult, c.Mult) << c.name;
        EXPECT_EQ(s().TDel, c.TDel) << c.name;
        // PShValMax is 60 whatever the file says.
        EXPECT_EQ(s().PShValMax, 60) << c.name;
        // Only the title screen's own read speaks, once.
        EXPECT_EQ(platform->messages.size(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            EXPECT_EQ(platform->messages[0], kMessage) << c.name;
        }
        // With no settings folder named, the working directory holds CFG.INI.
        EXPECT_EQ(game().WorkingDir, fs::current_path().string()) << c.name;
    }
}

// The first Start in an empty folder writes the 30-byte default file and leaves no temporary file
// beside it. The run after that reads the file without a message.
TEST_F(SettingsFileTest, FirstRunInAnEmptyFolderThenStartWritesTheDefaultFile) {
    program->Start();
    EXPECT_EQ(platform->messages, std::vector<std::string>{kMessage});
    EXPECT_EQ(Boxes(), "10000 00000");
    StartGame();
    EXPECT_EQ(SettingsFile(), kDefaultFile);
    EXPECT_EQ(fs::file_size(folder / "CFG.INI"), 30u);
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);

    StartRun();
    EXPECT_TRUE(platform->messages.empty());
}

// A folder named on the command line holds the settings instead of the working directory: a
// relative name is taken from the working directory, and missing folders are made at the save.
TEST_F(SettingsFileTest, NamedFolderIsReadAndMadeAtTheFirstSave) {
    // The same folder is named twice, once absolute and once relative to the working directory,
    // and both must resolve to it.
    const fs::path named = folder / "config" / "drownlight";
    for (const std::string& name : {named.string(), std::string("config/drownlight")}) {
        // Each name starts from a folder tree that does not exist, so the save has to create it.
        fs::remove_all(folder / "config");
        NewRun();
        game().settingsDir = name;
        program->Start();
        EXPECT_EQ(platform->messages, std::vector<std::string>{kMessage}) << name;
        EXPECT_EQ(game().WorkingDir, named.string()) << name;
        EXPECT_FALSE(fs::exists(folder / "config")) << name;  // nothing is made by reading
        StartGame();
        // The file goes only into the named folder, never into the working directory.
        EXPECT_FALSE(fs::exists(folder / "CFG.INI")) << name;
        std::ifstream in(named / "CFG.INI", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kDefaultFile) << name;
    }
    // The next run reads it from there without a word.
    NewRun();
    game().settingsDir = named.string();
    program->Start();
    EXPECT_TRUE(platform->messages.empty());
}

// Each case clicks one speed box and one option, then Start. The file must hold exactly those
// choices, the play field's timer must take the TDel they give, and the boxes show the file as
// read back.
TEST_F(SettingsFileTest, StartStoresWhatTheScreenShowsAndPlaysWithWhatItReadsBack) {
    struct Case {
        const char* box;  // a speed box to click, or none
        const char* option;
        const char* file;
        int Mult, TDel;
        const char* boxesAfter;
    } cases[] = {
        {"Frame2", "Check1", " 2 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", 1, 30, "01000 10000"},
        {"Frame3", "Hyperspc", " 3 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n", 2, 25, "00100 01000"},
        {"Slow2", "Check3", " 5 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n", 1, 46, "00010 00100"},
        {"Slow3", "Check4", " 6 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n", 1, 54, "00001 00010"},
        // Clicking the checked "x0" leaves no speed box checked: an empty first line.
        {"DefSpeed", "Check5", "\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n", 1, 39, "10000 00001"},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove(folder / "CFG.INI", ec);
        StartRun();
        ClickBegin();
        // The speed box is clicked before the option, so the option click cannot change the speed.
        Click(game().options, c.box);
        Click(game().options, c.option);
        ClickStart();
        EXPECT_EQ(SettingsFile(), c.file) << c.box;
        EXPECT_EQ(s().Mult, c.Mult) << c.box;
        EXPECT_EQ(s().TDel, c.TDel) << c.box;
        EXPECT_EQ(game().playFld.TimerInterval, c.TDel) << c.box;
        EXPECT_EQ(Boxes(), c.boxesAfter) << c.box;
    }
}

// Read-only CFG.INI: loading it at start-up restores owner write permission, and a Start over a
// file made read-only again still rewrites it.
TEST_F(SettingsFileTest, ReadOnlyFileIsMadeWritableAndRewritten) {
    WriteSettingsFile(" 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    fs::permissions(folder / "CFG.INI", fs::perms::owner_read | fs::perms::group_read);
    StartRun();
    EXPECT_TRUE(platform->messages.empty());
    EXPECT_EQ(Boxes(), "01000 00000");
    EXPECT_NE(fs::status(folder / "CFG.INI").permissions() & fs::perms::owner_write,
              fs::perms::none);

    // Write access is taken away again, so this part checks that Start itself copes with a
    // read-only file.
    fs::permissions(folder / "CFG.INI", fs::perms::owner_read | fs::perms::group_read);
    ClickBegin();
    Click(game().options, "Slow3");
    Click(game().options, "Check1");
    ClickStart();
    EXPECT_EQ(SettingsFile(), " 6 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(s().TDel, 54);
    EXPECT_NE(fs::status(folder / "CFG.INI").permissions() & fs::perms::owner_write,
              fs::perms::none);
}

// CFG.INI as a link to a read-only file elsewhere: read through the link, but the file it points
// to is not ours to change: its permissions stay, and Start puts a file of the folder in the
// link's place.
TEST_F(SettingsFileTest, ALinkToAFileElsewhereIsReadButWhatItPointsToIsLeftAlone) {
    // A sibling of the folder, so it lies outside the folder and never shows among its entries.
    const fs::path elsewhere = folder.string() + "-elsewhere.ini";
    const std::string stored = " 5 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n";
    WriteFile(elsewhere, stored);
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(elsewhere, readOnly);
    fs::create_symlink(elsewhere, folder / "CFG.INI");
    StartRun();
    EXPECT_TRUE(platform->messages.empty());
    EXPECT_EQ(Boxes(), "00010 01000");
    // fs::status follows the link, so this is the target's own permission set, still read-only.
    EXPECT_EQ(fs::status(elsewhere).permissions(), readOnly);

    ClickBegin();
    Click(game().options, "Frame2");
    ClickStart();
    // The save replaced the link itself with a regular file, not the target it pointed to.
    EXPECT_FALSE(fs::is_symlink(folder / "CFG.INI"));
    EXPECT_EQ(SettingsFile(), " 2 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(ReadFile(elsewhere), stored);
    EXPECT_EQ(fs::status(elsewhere).permissions(), readOnly);
    // Owner write is given back so the target can be removed after the test.
    fs::permissions(elsewhere, fs::perms::owner_all);
    fs::remove(elsewhere);
}

// The choices of a Start whose file cannot be written: Slow3 and cheat mode over a stored "x3".
// They apply to this game all the same, the player is told once in the run, and the stored file
// stays whole.
class UnwritableTest : public SettingsFileTest {
  protected:
    // The stored speed is 3 (Frame3, Mult 2, TDel 25) with Check5 set.
    const std::string previous = " 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n";
    const std::string cannotSave = "Cannot Save CFG.INI... Your choices apply to this game only.";

    // The fixed sequence for both unwritable cases: a silent start-up over the stored file, then
    // Slow3 and Check1, then Start.
    void StartOverStoredSettings() {
        StartRun();
        // ASSERT so that a stray start-up message cannot pass for the save failure counted later.
        ASSERT_TRUE(platform->messages.empty());
        ClickBegin();
        Click(game().options, "Slow3");
        Click(game().options, "Check1");
        ClickStart();
    }
    void ExpectChoicesAppliedAndFileKept() {
        EXPECT_EQ(platform->messages, std::vector<std::string>{cannotSave});
        EXPECT_EQ(SettingsFile(), previous);
        // Slow3 and Check1 are the new choices; Check5 stays checked from the stored file.
        EXPECT_EQ(Boxes(), "00001 10001");
        EXPECT_EQ(s().Mult, 1);
        EXPECT_EQ(s().TDel, 54);
        EXPECT_EQ(game().playFld.TimerInterval, 54);
        // Check1 is the option that sets lives to the cheat limit.
        EXPECT_EQ(s().Lives, kCheatLimits.lives);
        EXPECT_TRUE(game().playFld.Visible);
        // The failed save left no temporary file in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
        // The next game starts with the stored choices again, which cannot be saved either:
        // they apply, and the player is not told a second time.
        EndGame(true);
        StartGame();
        // Still only the one message from the first failed save.
        EXPECT_EQ(platform->messages.size(), 1u);
        // Back to the stored Frame3 and Check5, read again when the title loaded.
        EXPECT_EQ(Boxes(), "00100 00001");
        EXPECT_EQ(s().TDel, 25);
        EXPECT_EQ(SettingsFile(), previous);
    }
};

// The folder keeps read and search permission but loses write, so the file can be read but not
// replaced.
TEST_F(UnwritableTest, FolderWithoutWriteAccessKeepsTheFileAndTheChoicesApply) {
    WriteSettingsFile(previous);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // An ordinary user is refused writes into the folder, so the run can go ahead in this process.
    if (::geteuid() != 0) {
        StartOverStoredSettings();
        ExpectChoicesAppliedAndFileKept();
        return;
    }
    // The superuser writes anywhere: play this run as an ordinary user in a child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is set first, because once setuid has given up root a later setgid would be
        // refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        StartOverStoredSettings();
        ExpectChoicesAppliedAndFileKept();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child's gtest failures are printed by the child itself; the parent only sees the exit
    // status.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run as an ordinary user failed (see above)";
}

TEST_F(UnwritableTest, FullDiskKeepsTheFileWholeAndTheChoicesApply) {
    WriteSettingsFile(previous);
    // No byte may be written: the disk is full. The previous settings must survive whole.
    {
        // The inner block holds the DiskLimit only for this Start. The checks afterwards,
        // including the next game's save, run once it has been destroyed.
        const DiskLimit full(0);
        StartOverStoredSettings();
    }
    ExpectChoicesAppliedAndFileKept();
}

// Each damaged CFG.INI must load within five seconds and apply what can be read. A Start over it
// must still begin the game.
TEST_F(SettingsFileTest, DamagedFilesAreReadAsFarAsTheyGoWithoutHangingOrCrashing) {
    std::string binary;
    // A fixed linear-congruential seed, so every run writes the same 5000 pseudo-random bytes,
    // each the top byte of the state.
    std::uint32_t x = 12345;
    for (int i = 0; i < 5000; ++i) {
        x = x * 1103515245u + 12345u;
        binary += static_cast<char>(x >> 24);
    }
    const std::string longLine(100 * 1024, '7');
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* boxes;
        bool message;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "10000 00000", true},
        {"binary bytes", [&](const fs::path& p) { WriteFile(p, binary); }, "10000 00000", true},
        {"NUL bytes",
         [](const fs::path& p) { WriteFile(p, std::string(" 2 \r\n\0 1 \r\n 1 \r\n", 16)); },
         "01000 01000", true},
        {"a line of 100 KB first",
         [&](const fs::path& p) {
             // The 100 KB first line also costs the five 1s after it: all options come out clear.
             WriteFile(p, longLine + "\r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n");
         },
         "10000 00000", true},
        {"a line of 100 KB after the six values",
         [&](const fs::path& p) {
             // The six values come first, so they apply and no message is shown, even with 100 KB
             // of text after them.
             WriteFile(p, " 5 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n" + longLine);
         },
         "00010 10001", false},
        {"a pipe nobody writes to",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "10000 00000", true},
        {"a file of 4 GB",
         [](const fs::path& p) {
             WriteFile(p, " 6 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n");
             // Only the first 30 bytes are data; the test expects the load to finish in time with
             // the six values applied.
             fs::resize_file(p, 4ull << 30);  // sparse: NULs after the six values
         },
         "00001 00100", false},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // remove_all, because the folder case leaves a directory under the file's name.
        fs::remove_all(folder / "CFG.INI", ec);
        c.make(folder / "CFG.INI");
        const auto began = std::chrono::steady_clock::now();
        StartRun();
        // Wall-clock time on the steady clock, so a hang shows as a failure rather than a stuck
        // test.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5)) << c.name;
        EXPECT_EQ(Boxes(), c.boxes) << c.name;
        EXPECT_EQ(platform->messages.size(), c.message ? 1u : 0u) << c.name;
        // Start over the damaged file: a plain file replaces it, except a folder, which stays;
        // either way the game starts.
        StartGame();
        EXPECT_TRUE(game().playFld.Visible) << c.name;
        EXPECT_FALSE(game().options.Visible) << c.name;
        // A plain file is replaced by the save, so the next run reads it without a message. At
        // most the save-failure message may appear on the way.
        if (std::string(c.name) != "a folder") {
            EXPECT_TRUE(platform->messages.size() <= 1u) << c.name;
            StartRun();
            EXPECT_TRUE(platform->messages.empty()) << c.name;
        } else {
            // A directory cannot be replaced by a file, so it stays.
            EXPECT_TRUE(fs::is_directory(folder / "CFG.INI"));
            // The new file that could not take its place is gone again.
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
        }
    }
}

// The names in the folder, sorted.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whatever a save cut short (or a stranger) left under the temporary name, Start writes the new
// settings and leaves nothing but CFG.INI; a link there is never written through.
TEST_F(SettingsFileTest, WhateverLiesUnderTheTemporaryNameStartSavesAndLeavesOnlyTheFile) {
    // The name a save writes before the file takes CFG.INI's place.
    const fs::path temporary = folder / "CFG.INI.tmp";
    // A sibling of the folder; any write through a link under the temporary name would show up in
    // its content.
    const fs::path outside = folder.string() + "-outside";
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"nothing", [] {}},
        {"a longer file from a killed save",
         [&] { WriteFile(temporary, std::string(500, 'x') + "\r\n 1 \r\n"); }},
        {"an empty file", [&] { WriteFile(temporary, ""); }},
        {"a read-only file",
         [&] {
             WriteFile(temporary, "junk");
             fs::permissions(temporary, fs::perms::owner_read);
         }},
        {"a link to a file elsewhere", [&] { fs::create_symlink(outside, temporary); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove(folder / "CFG.INI", ec);
        fs::remove(temporary, ec);
        // Rewritten every case, so each case checks against known content.
        WriteFile(outside, "not ours");
        c.make();
        StartRun();
        ClickBegin();
        Click(game().options, "Frame3");
        ClickStart();
        // Frame3 alone gives speed 3 with every option clear.
        EXPECT_EQ(SettingsFile(), " 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n") << c.name;
        // Whatever was under the temporary name is gone after the save, whether file, link or
        // pipe.
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"CFG.INI"}) << c.name;
        EXPECT_EQ(ReadFile(outside), "not ours") << c.name;
    }
    fs::remove(outside);
}

// Saves killed at any moment (kill -9 during Start) leave at most the one temporary file, and
// CFG.INI is always whole. Two programs saving into one folder at once never tear it either.
TEST_F(SettingsFileTest, KilledAndConcurrentSavesLeaveOneWholeFileAndAtMostOneTemporary) {
    // StartRun gives game() a loaded run, which the children's WriteSettings calls use.
    StartRun();
    // The two differ in every value, so no mix of their lines can equal either text.
    const Settings ours{3, {1, 0, 1, 0, 1}};
    const Settings theirs{6, {0, 1, 0, 1, 0}};
    const std::string oursText = FormatSettings(ours);
    const std::string theirsText = FormatSettings(theirs);
    // The forked child saves in an endless loop until it is killed. PR_SET_PDEATHSIG sends it
    // SIGKILL if the test process dies first.
    auto saveForever = [&](const Settings& settings) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
            for (;;) WriteSettings(game(), settings);
        }
        return child;
    };
    auto expectWhole = [&](const char* when) {
        const std::string text = SettingsFile();
        EXPECT_TRUE(text == oursText || text == theirsText) << when << ": '" << text << "'";
    };

    // Kills at every moment of a save.
    std::uint32_t x = 1;
    // 40 kills, each after a pseudo-random delay of 200 to 3199 microseconds, since (x >> 16) %
    // 3000 spans 0 to 2999. The kills thus land at different moments of a save.
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = saveForever(ours);
        ASSERT_GT(child, 0);
        x = x * 1103515245u + 12345u;
        ::usleep(200 + (x >> 16) % 3000);
        ::kill(child, SIGKILL);
        // Reaping each child before the next fork leaves only one writer at a time in this phase.
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    }
    const auto names = FolderNames(folder);
    // A killed save may leave its temporary file behind, but never more than that one.
    EXPECT_TRUE(names == std::vector<std::string>{"CFG.INI"} ||
                names == (std::vector<std::string>{"CFG.INI", "CFG.INI.tmp"}))
        << names.size() << " names";
    expectWhole("after the kills");

    // Two at once, read all the while.
    const pid_t first = saveForever(ours);
    const pid_t second = saveForever(theirs);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    int reads = 0;
    // The loop stops at the first failure so that one torn read does not flood the log.
    while (std::chrono::steady_clock::now() < until && !HasFailure()) {
        expectWhole("while two save");
        ++reads;
    }
    for (const pid_t child : {first, second}) {
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    }
    EXPECT_GT(reads, 0);
    expectWhole("after two saved");
    // At most CFG.INI and a single temporary name, even with two writers.
    EXPECT_LE(FolderNames(folder).size(), 2u);
}

}  // namespace
}  // namespace drownlight::testing
