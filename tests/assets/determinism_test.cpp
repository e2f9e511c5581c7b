// The generator makes the same bytes from the same sources: a fresh run of it matches, file for
// file, what the build embedded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/resources.hpp"
#include "sound/sounds.hpp"

namespace drownlight {
namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Same(std::span<const std::uint8_t> embedded, const std::vector<std::uint8_t>& fresh) {
    return embedded.size() == fresh.size() &&
           std::equal(embedded.begin(), embedded.end(), fresh.begin());
}

TEST(Determinism, AFreshGenerationMatchesTheEmbeddedResources) {
    // A folder of this run's own: suites running side by side must not share it.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "drownlight-assetgen-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path out = pattern;
    const std::string command = std::string("\"") + DROWNLIGHT_ASSETGEN + "\" \"" +
                                DROWNLIGHT_ICON_FOLDER + "\" \"" + DROWNLIGHT_FONT_FOLDER +
                                "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 101, 102, 103, 105}) {
        EXPECT_TRUE(Same(PictureFile(n), ReadFile(out / ("picture_" + std::to_string(n) + ".ico"))))
            << "picture " << n;
    }
    for (const int n : {11, 12, 13, 14, 15, 104}) {
        EXPECT_TRUE(Same(PictureFile(n), ReadFile(out / ("picture_" + std::to_string(n) + ".bmp"))))
            << "picture " << n;
    }
    for (const int n : sounds::kAll) {
        EXPECT_TRUE(Same(SoundResource(n), ReadFile(out / ("sound_" + std::to_string(n) + ".wav"))))
            << "sound " << n;
    }
    std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace drownlight
