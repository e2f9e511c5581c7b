// The file helpers: files replaced whole through one temporary per destination, which nothing
// planted under its name can redirect; links never written through nor changed; files written
// as they go, marked in use while open; reads that never wait on a pipe.
#include "platform/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace drownlight::testing {
namespace {

namespace fs = std::filesystem;

// Tests the file helpers in `files::`, each test in a fresh folder made by `mkdtemp` in SetUp and
// removed whole in TearDown, so names never clash between tests. Saves through `ReplaceWhole` go
// by way of the name `TemporaryOf` gives the destination, and the tests plant files, links, pipes
// and folders under that name to check that only the destination changes. `AppendFile` is created
// or put in a file's place, then appended to and synced. While it is open, `RemoveUnlessInUse`
// refuses to remove it. The read helpers take a size limit and turn away anything that is not a
// plain file.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "drownlight-files-XXXXXX").string();
        // `mkdtemp` fills in the XXXXXX of the buffer in place, so afterwards pattern holds the
        // made folder's name; null means no folder was made and SetUp stops there.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string At(const std::string& name) const { return (folder / name).string(); }
    static void Write(const std::string& path, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is all on
        // disk before the next step.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Only the folder's direct entries; the tests compare this set to prove no temporary or stray
    // file was left behind.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    }

    fs::path folder;
};

// Whatever lies under the temporary's name, the new file takes the destination's place whole;
// nothing outside is written, and only the destination is left.
TEST_F(FilesTest, ReplaceWholeGoesThroughItsOwnTemporaryWhateverLiesThere) {
    const std::string target = At("file.replay");
    const std::string temporary = files::TemporaryOf(target);
    const std::string outside = At("outside");
    struct Case {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"nothing", [] {}},
        {"a leftover of a save cut short", [&] { Write(temporary, "half a file"); }},
        {"a link to a file elsewhere", [&] { fs::create_symlink(outside, temporary); }},
        {"a second name of a file elsewhere", [&] { fs::create_hard_link(outside, temporary); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); }},
        {"a read-only file",
         [&] {
             Write(temporary, "x");
             fs::permissions(temporary, fs::perms::owner_read);
         }},
    };
    // Each case begins with the same outside content and no destination, because the end of the
    // case removes the target.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(outside, "not ours");
        c.plant();
        std::string error;
        EXPECT_TRUE(files::ReplaceWhole(target, "new", error)) << error;
        EXPECT_EQ(Read(target), "new");
        EXPECT_EQ(Read(outside), "not ours");
        // No entry under the temporary's name remains, whatever the case planted there.
        EXPECT_EQ(Names(), std::set<std::string>({"file.replay", "outside"}));
        fs::remove(target);
    }
    // A link at the destination is replaced by the file, not written through.
    fs::create_symlink(outside, target);
    std::string error;
    EXPECT_TRUE(files::ReplaceWhole(target, "new", error)) << error;
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Read(outside), "not ours");
    // A folder under the temporary's name cannot be taken away: the save fails and says why.
    fs::remove(target);
    // A folder here is not cleared away as the planted files were, so the save has to fail.
    fs::create_directory(temporary);
    EXPECT_FALSE(files::ReplaceWhole(target, "new", error));
    EXPECT_FALSE(error.empty());
    // A failed save leaves no half-made destination.
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(FilesTest, CanWriteSaysWhyNotAndLeavesNothing) {
    std::string error;
    EXPECT_TRUE(files::CanWrite(At("new.replay"), error)) << error;
    // Checking a new name creates nothing there.
    EXPECT_TRUE(Names().empty());
    Write(At("old.replay"), "kept");
    EXPECT_TRUE(files::CanWrite(At("old.replay"), error)) << error;
    EXPECT_EQ(Read(At("old.replay")), "kept");
    EXPECT_FALSE(files::CanWrite(At("missing/new.replay"), error));
    // The error is the system's own message for the failing path, kept apart from the helper's own
    // words such as "it is a folder".
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(files::CanWrite(folder.string(), error));
    EXPECT_EQ(error, "it is a folder");
    Write(At("a-file"), "");
    EXPECT_FALSE(files::CanWrite(At("a-file/new.replay"), error));
    EXPECT_EQ(error, "Not a directory");
    EXPECT_EQ(Names(), std::set<std::string>({"old.replay", "a-file"}));
}

TEST_F(FilesTest, AnAppendFileIsNewOrTakesThePlaceOfWhatWasThereAndIsInUseWhileOpen) {
    std::string error;
    Write(At("there"), "x");
    fs::create_symlink(At("there"), At("link"));
    files::AppendFile file;
    // `Create` makes only a new file: an existing file or a link under the name makes it fail and
    // leaves the file as it was.
    EXPECT_FALSE(file.Create(At("there"), error));  // never over a file that is there
    EXPECT_FALSE(file.Create(At("link"), error));   // nor through a link
    EXPECT_EQ(Read(At("there")), "x");

    // `Replace` puts a new file holding these bytes in the link's place; the file the link named
    // keeps its content.
    ASSERT_TRUE(file.Replace(At("link"), std::vector<std::uint8_t>{'a', 'b'}, error)) << error;
    const std::vector<std::uint8_t> more = {'c'};
    ASSERT_TRUE(file.Append(more, error)) << error;
    ASSERT_TRUE(file.Sync(error)) << error;
    EXPECT_EQ(Read(At("link")), "abc");  // what was appended is in the file at once
    EXPECT_FALSE(fs::is_symlink(At("link")));
    EXPECT_EQ(Read(At("there")), "x");
    // Removal is refused while the file is held open, and succeeds once it is closed, which is why
    // "link" is missing from the final list.
    EXPECT_FALSE(files::RemoveUnlessInUse(At("link")));
    file.Close();
    EXPECT_TRUE(files::RemoveUnlessInUse(At("link")));

    files::AppendFile fresh;
    ASSERT_TRUE(fresh.Create(At("fresh"), error)) << error;
    EXPECT_FALSE(files::RemoveUnlessInUse(At("fresh")));
    // "fresh" stays, since it is still open when the removal is tried.
    EXPECT_EQ(Names(), std::set<std::string>({"there", "fresh"}));
}

TEST_F(FilesTest, MakeWritableChangesOurFileAndNothingALinkPointsTo) {
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read;
    Write(At("ours"), "");
    Write(At("elsewhere"), "");
    fs::permissions(At("ours"), readOnly);
    fs::permissions(At("elsewhere"), readOnly);
    fs::create_symlink(At("elsewhere"), At("link"));
    files::MakeWritable(At("ours"));
    files::MakeWritable(At("link"));
    // Only owner_write is added to the existing bits; the file behind the link keeps its read-only
    // bits.
    EXPECT_EQ(fs::status(At("ours")).permissions(), readOnly | fs::perms::owner_write);
    EXPECT_EQ(fs::status(At("elsewhere")).permissions(), readOnly);
}

TEST_F(FilesTest, ReadsTakePlainFilesOnlyAndNeverWait) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    Write(At("plain"), "12345");
    EXPECT_TRUE(files::ReadWhole(At("plain"), 5, bytes, error));
    EXPECT_EQ(bytes.size(), 5u);
    // The limit is inclusive: five bytes pass with a limit of 5 and fail with a limit of 4.
    EXPECT_FALSE(files::ReadWhole(At("plain"), 4, bytes, error));
    EXPECT_EQ(error, "too large");
    EXPECT_EQ(files::ReadBeginning(At("plain"), 3), "123");
    ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
    // A pipe with no writer could hold a read open forever, so both readers refuse it without
    // waiting.
    EXPECT_FALSE(files::ReadWhole(At("pipe"), 5, bytes, error));
    EXPECT_EQ(error, "it is not a plain file");
    EXPECT_EQ(files::ReadBeginning(At("pipe"), 5), std::nullopt);
    EXPECT_FALSE(files::ReadWhole(folder.string(), 5, bytes, error));
    EXPECT_EQ(error, "it is a folder");
    EXPECT_FALSE(files::ReadWhole(At("none"), 5, bytes, error));
    EXPECT_EQ(error, "No such file or directory");
    // The pipe is left out of the list; only plain files are named.
    EXPECT_EQ(files::PlainFiles(folder.string()), std::vector<std::string>{"plain"});
}

}  // namespace
}  // namespace drownlight::testing
