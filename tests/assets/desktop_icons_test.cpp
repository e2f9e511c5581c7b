// The desktop's icons: the emblem in every hicolor size, scaled with nearest pixels, so each
// pixel is the emblem's pixel under it (crisp edges, no blended colours), and the 32-pixel icon
// is the emblem itself.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/resources.hpp"

namespace drownlight {
namespace {

// The decoded image: width and height come from the IHDR chunk, and rgba holds four bytes a pixel,
// row after row from the top, with each row's filter byte dropped.
struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads four bytes at `at` as one big-endian number, the byte order PNG uses for chunk lengths and
// sizes; bytes 00 00 01 00 give 256.
std::uint32_t Big32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
}

// An 8-bit RGBA PNG as the generator writes it: every row unfiltered.
Png ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
    Png png;
    std::vector<std::uint8_t> packed;
    // Walks the chunks after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the
    // data and a 4-byte CRC, hence the step of 12 + length. The CRC is not checked, and types
    // other than IHDR and IDAT are skipped.
    for (std::size_t at = 8; at + 12 <= b.size();) {
        const std::uint32_t length = Big32(b, at);
        const std::string type(b.begin() + at + 4, b.begin() + at + 8);
        const auto data = b.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (type == "IHDR") {
            png.width = static_cast<int>(Big32(b, at + 8));
            png.height = static_cast<int>(Big32(b, at + 12));
            EXPECT_EQ(b[at + 16], 8) << "bits a channel";
            EXPECT_EQ(b[at + 17], 6) << "RGBA";
        } else if (type == "IDAT") {
            // The zlib stream may be split over several IDAT chunks, so their data is joined
            // before inflating.
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    // A raw row is one filter byte and then four bytes a pixel, so a 16-pixel row is 65 bytes.
    const std::size_t row = static_cast<std::size_t>(png.width) * 4 + 1;
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(png.height));
    uLongf size = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &size, packed.data(), packed.size()), Z_OK);
    for (int y = 0; y < png.height; ++y) {
        // Only filter type 0 is handled: the row's bytes are taken as they stand.
        EXPECT_EQ(raw[y * row], 0) << "row " << y << " is filtered";
        png.rgba.insert(png.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * row + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    }
    return png;
}

TEST(DesktopIcons, AreTheEmblemScaledWithNearestPixels) {
    // The source index below treats the emblem as 32 pixels a row.
    const PictureData emblem = PictureResource(1);
    ASSERT_EQ(emblem.width, 32);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const Png icon = ReadPng(std::filesystem::path(DROWNLIGHT_DESKTOP_ICONS) / "hicolor" /
                                 name / "apps" / "drownlight.png");
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        int wrong = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint8_t* got = &icon.rgba[(y * size + x) * 4];
                // Nearest pixel by integer division. At size 48, x = 47 takes emblem column 47 *
                // 32 / 48 = 31. At size 16, x = 5 takes column 10, so every other emblem pixel is
                // used.
                const std::uint8_t* want = &emblem.rgba[((y * 32 / size) * 32 + x * 32 / size) * 4];
                // Where the emblem is fully transparent only the alpha has to match, and the
                // colour under it may be anything.
                const bool clear = want[3] == 0;
                wrong += got[3] != want[3] ||
                         (!clear && (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]));
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace drownlight
