// Twips to window pixels, and the scale the desktop program picks.
#include "platform/pixel_scale.hpp"

#include <gtest/gtest.h>

namespace drownlight {
namespace {

TEST(ScaleTest, LargestScaleAtWhichTheTallestScreenFitsMostOfTheDesktop) {
    struct Row {
        int desktopHeight, scale;
    };
    // The options screen is 433 game pixels tall.
    const Row rows[] = {{0, 1},    {480, 1},  {768, 1},  {1018, 1}, {1019, 2}, {1080, 2},
                        {1440, 2}, {1528, 2}, {1529, 3}, {2160, 4}, {2880, 5}, {4320, 8}};
    for (const Row& row : rows)
        EXPECT_EQ(ChooseScale(row.desktopHeight), row.scale) << row.desktopHeight;
}

TEST(ScaleTest, LargestScaleAtWhichEveryScreenFitsAnArea) {
    struct Row {
        int width, height, scale;
    };
    // The play field is 498 game pixels wide, the options screen 433 tall.
    const Row rows[] = {{1280, 960, 2},  {1920, 1080, 2}, {1920, 1040, 2}, {1494, 1299, 3},
                        {1493, 1299, 2}, {1494, 1298, 2}, {3840, 2160, 4}, {1080, 1920, 2},
                        {640, 480, 1},   {0, 0, 1},       {-5, 900, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(LargestFittingScale(row.width, row.height), row.scale)
            << row.width << "x" << row.height;
}

TEST(ScaleTest, TwipsToPixelsRoundDownAlsoBelowZero) {
    struct Row {
        int scale, twips, pixels;
    };
    const Row rows[] = {{1, 0, 0},       {1, 14, 0},   {1, 15, 1},   {1, 3600, 240},
                        {1, -1, -1},     {1, -15, -1}, {1, -16, -2}, {1, -120, -8},
                        {2, 3600, 480},  {2, 7, 0},    {2, 8, 1},    {2, -7, -1},
                        {3, 7470, 1494}, {3, 5, 1},    {3, 4, 0},    {3, -100, -20}};
    for (const Row& row : rows)
        EXPECT_EQ(PixelScale{row.scale}.Px(row.twips), row.pixels)
            << "scale " << row.scale << ", " << row.twips << " twips";
}

TEST(ScaleTest, SizesJoinWithoutGaps) {
    for (int scale = 1; scale <= 4; ++scale) {
        const PixelScale s{scale};
        EXPECT_EQ(s.Span(3600, 480), 32 * scale);  // a sprite
        EXPECT_EQ(s.Span(0, 7470), 498 * scale);   // the play field
        // Neighbouring boxes share their edge whatever the rounding.
        for (int left = -40; left < 40; ++left)
            EXPECT_EQ(s.Px(left) + s.Span(left, 195), s.Px(left + 195));
    }
}

}  // namespace
}  // namespace drownlight
