// The pictures: every one there, in its stored format (24-bit BMP or a 32 x 32 icon with its AND
// mask), decoded at its size with the mask as alpha; and the fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/resources.hpp"
#include "tests/assets/wav.hpp"

namespace drownlight {
namespace {

using test::Le16;
using test::Le32;

struct PictureCase {
    int number;
    int width, height;
    bool icon;  // an icon file with a mask, else an opaque 24-bit BMP
};

constexpr PictureCase kPictures[] = {
    {1, 32, 32, true},     {2, 32, 32, true},      {3, 32, 32, true},     {4, 32, 32, true},
    {5, 32, 32, true},     {6, 32, 32, true},      {7, 32, 32, true},     {8, 32, 32, true},
    {10, 32, 32, true},    {11, 500, 375, false},  {12, 500, 375, false}, {13, 500, 375, false},
    {14, 500, 375, false}, {15, 500, 375, false},  {101, 32, 32, true},   {102, 32, 32, true},
    {103, 32, 32, true},   {104, 400, 260, false}, {105, 32, 32, true},
};

TEST(Pictures, AreStoredAsBmpOrIconFiles) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.number);
        const auto file = PictureFile(c.number);
        if (c.icon) {
            // The size is a 6-byte header, a 16-byte directory entry, a 40-byte bitmap header, 32
            // rows of 96 colour bytes (already a multiple of 4) and 32 mask rows of 4 bytes: 62 +
            // 3072 + 128 = 3262.
            ASSERT_EQ(file.size(), 6u + 16 + 40 + 32 * 32 * 3 + 32 * 4);
            EXPECT_EQ(Le16(file, 0), 0u);
            EXPECT_EQ(Le16(file, 2), 1u);  // icon
            EXPECT_EQ(Le16(file, 4), 1u);  // one image
            EXPECT_EQ(file[6], 32);
            EXPECT_EQ(file[7], 32);
            // The bit count is in the directory entry, 24 bits a pixel.
            EXPECT_EQ(Le16(file, 12), 24u);
            // The image starts at offset 22, right after the 6-byte header and the single 16-byte
            // entry.
            EXPECT_EQ(Le32(file, 18), 22u);
            EXPECT_EQ(Le32(file, 22), 40u);
            EXPECT_EQ(Le32(file, 26), 32u);
            EXPECT_EQ(Le32(file, 30), 64u);  // colours and mask
            EXPECT_EQ(Le16(file, 36), 24u);
        } else {
            // BMP rows are padded to a multiple of 4 bytes. A width of 500 gives (1500 + 3) / 4 *
            // 4 = 1500, so the file is 54 + 1500 * 375 bytes.
            const std::uint32_t rowBytes = (c.width * 3 + 3) / 4 * 4;
            ASSERT_EQ(file.size(), 54 + rowBytes * c.height);
            EXPECT_EQ(file[0], 'B');
            EXPECT_EQ(file[1], 'M');
            EXPECT_EQ(Le32(file, 2), file.size());
            EXPECT_EQ(Le32(file, 10), 54u);
            EXPECT_EQ(Le32(file, 18), static_cast<std::uint32_t>(c.width));
            EXPECT_EQ(Le32(file, 22), static_cast<std::uint32_t>(c.height));
            EXPECT_EQ(Le16(file, 28), 24u);
            EXPECT_EQ(Le32(file, 30), 0u);  // uncompressed
        }
    }
}

TEST(Pictures, DecodeToTheirSizeWithTheMaskAsAlpha) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.number);
        const PictureData p = PictureResource(c.number);
        ASSERT_EQ(p.width, c.width);
        ASSERT_EQ(p.height, c.height);
        ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
        int clear = 0, opaque = 0;
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) {
            // The alpha is only ever 0 or 255, never a blend.
            ASSERT_TRUE(p.rgba[i] == 0 || p.rgba[i] == 255);
            (p.rgba[i] == 0 ? clear : opaque) += 1;
        }
        if (c.icon) {
            EXPECT_GT(clear, 0) << "an icon has a transparent surround";
            // More than 150 of the 1024 pixels must be opaque.
            EXPECT_GT(opaque, 150) << "and a picture on it";
            // The mask bit of the top-left pixel matches its alpha.
            const auto file = PictureFile(c.number);
            // The mask starts after the 62 header bytes and the colour rows. Its rows are stored
            // bottom-up, so the last row, at 31 * 4, is the top row, and bit 0x80 of its first
            // byte is the leftmost pixel. A set bit means transparent, so alpha 0.
            const bool masked = (file[62 + 32 * 32 * 3 + 31 * 4] & 0x80) != 0;
            EXPECT_EQ(masked, p.rgba[3] == 0);
        } else {
            EXPECT_EQ(clear, 0);
        }
    }
}

TEST(Pictures, OtherNumbersHaveNone) {
    // Numbers in the gaps and beyond both ends of the table.
    for (const int number : {0, 9, 16, 100, 106, -1}) {
        EXPECT_EQ(PictureResource(number).width, 0);
        EXPECT_TRUE(PictureFile(number).empty());
    }
}

// The heading pictures are one sub turned: up (10) turned a quarter clockwise is right (4),
// again is down (2), again is left (3).
TEST(Pictures, HeadingPicturesAreTheSameSubTurned) {
    const int turns[] = {10, 4, 2, 3};
    // The four pictures are checked in a chain: 10 to 4, 4 to 2, then 2 to 3.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(turns[i + 1]);
        const PictureData from = PictureResource(turns[i]), to = PictureResource(turns[i + 1]);
        int mismatches = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                for (int k = 0; k < 4; ++k) {
                    // A quarter turn clockwise takes the destination pixel (x, y) from source
                    // column y, row 31 - x. The destination top-left (0, 0) is therefore the
                    // source's bottom-left, row 31, column 0.
                    mismatches +=
                        to.rgba[(y * 32 + x) * 4 + k] != from.rgba[((31 - x) * 32 + y) * 4 + k];
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    // And they differ from the sub at rest only by the bar.
    const PictureData rest = PictureResource(5), up = PictureResource(10);
    int differing = 0;
    // Counts the pixels where any of the four bytes differ between the resting sub and the
    // heading-up sub.
    for (int i = 0; i < 32 * 32; ++i) {
        differing += std::memcmp(&rest.rgba[i * 4], &up.rgba[i * 4], 4) != 0;
    }
    EXPECT_GT(differing, 20);
    EXPECT_LT(differing, 90);
}

// Liberation Serif stands for Times New Roman, Liberation Sans for Arial and MS Sans Serif.
TEST(Fonts, AreTheLiberationFilesForEachFaceWeightAndSlant) {
    struct FontCase {
        FontFace face;
        bool bold, italic;
        const char* file;
    };
    constexpr FontCase kFonts[] = {
        {FontFace::Serif, false, false, "LiberationSerif-Regular.ttf"},
        {FontFace::Serif, true, false, "LiberationSerif-Bold.ttf"},
        {FontFace::Serif, false, true, "LiberationSerif-Italic.ttf"},
        {FontFace::Serif, true, true, "LiberationSerif-BoldItalic.ttf"},
        {FontFace::Sans, false, false, "LiberationSans-Regular.ttf"},
        {FontFace::Sans, true, false, "LiberationSans-Bold.ttf"},
        {FontFace::Sans, false, true, "LiberationSans-Italic.ttf"},
        {FontFace::Sans, true, true, "LiberationSans-BoldItalic.ttf"},
    };
    for (const FontCase& f : kFonts) {
        SCOPED_TRACE(f.file);
        const auto font = FontResource(f.face, f.bold, f.italic);
        ASSERT_GT(font.size(), 50000u);
        // A TrueType file starts with the bytes 00 01 00 00, which read little-endian give
        // 0x00000100.
        EXPECT_EQ(Le32(font, 0), 0x00000100u);  // TrueType, version 1.0 read big-endian
        std::ifstream in(std::filesystem::path(DROWNLIGHT_FONT_FOLDER) / f.file, std::ios::binary);
        const std::vector<char> file{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
        // Comparing the sizes first keeps the three-iterator std::equal from reading past the end
        // of `file`.
        ASSERT_EQ(file.size(), font.size());
        // The chars are cast to uint8_t before comparing, because a plain char may be signed.
        EXPECT_TRUE(std::equal(font.begin(), font.end(), file.begin(), [](std::uint8_t a, char b) {
            return a == static_cast<std::uint8_t>(b);
        }));
    }
}

}  // namespace
}  // namespace drownlight
