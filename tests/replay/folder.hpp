// A fresh, empty working folder for each test: the game reads and writes CFG.INI there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace drownlight::testing {

// Each test runs with the current directory set to its own new temporary folder, so relative names
// such as CFG.INI resolve there.
class FolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept so that TearDown can step out of the folder before removing it.
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "drownlight-replay-test-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in the buffer itself, so it needs the string's
        // writable data. A failure stops the test before the folder is used.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        // The current directory is restored first, so the folder is no longer current when it is
        // removed.
        std::filesystem::remove_all(folder);
    }

    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // trunc replaces any earlier contents whole.
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& name, const std::string& text) {
        WriteFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Bare file names in sorted order, so tests can compare them with a set literal.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::filesystem::path folder;

  private:
    std::filesystem::path previous_;
};

}  // namespace drownlight::testing
