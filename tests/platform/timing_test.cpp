#include "platform/timing.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "platform/headless/headless_platform.hpp"

namespace drownlight {
namespace {

TEST(TickDelayTest, ReturnsAtTheFirstReadingPastTheWaitNeverEarly) {
    struct Case {
        std::int64_t start;
        std::int32_t wait;
        std::int64_t end;
    } cases[] = {
        {0, 50, 51},
        {1000, 0, 1001},
        {1000, -5, 1000},                        // negative: at once
        {INT32_MAX - 10, 50, INT32_MAX + 41LL},  // across the 32-bit turn-over
        {UINT32_MAX - 3LL, 2800, UINT32_MAX + 2798LL},
    };
    for (const Case& c : cases) {
        HeadlessPlatform platform;
        platform.clock = c.start;
        TickDelay(platform, c.wait);
        EXPECT_EQ(platform.clock, c.end) << c.start << " + " << c.wait;
    }
}

TEST(SetCursorPositionTest, TwipsToNearestPixelAndRecordsThePoint) {
    HeadlessPlatform platform;
    Screen window;
    window.Loaded = true;
    EXPECT_TRUE(SetCursorPosition(platform, window, 7800, 5200));
    ASSERT_EQ(platform.pointer.size(), 1u);
    EXPECT_EQ(platform.pointer[0], std::make_pair(7800, 5200));
    window.Loaded = false;
    EXPECT_FALSE(SetCursorPosition(platform, window, 7800, 5200));
}

// The pixel the pointer goes to: twips over twips per pixel, to the nearest pixel with halves to
// the even neighbour (halves only happen where a pixel is an even number of twips).
TEST(SetCursorPositionTest, PixelsAreRoundedToTheNearestHalvesToEven) {
    struct Moves : HeadlessPlatform {
        std::vector<std::pair<int, int>> pixels;
        bool MovePointer(const Screen&, int x, int y) override {
            pixels.emplace_back(x, y);
            return true;
        }
    };
    struct Case {
        int twipsPerPixel, xPos, yPos, x, y;
    } cases[] = {
        {15, 7800, 5200, 520, 347},  // the game's own point: 346.67 rounds up
        {15, -7, 7, 0, 0},           // -0.47 and 0.47
        {12, 6, 18, 0, 2},           // 0.5 and 1.5: to the even neighbours
        {12, 30, -30, 2, -2},        // 2.5 and -2.5
    };
    for (const Case& c : cases) {
        Moves platform;
        platform.twipsPerPixel = c.twipsPerPixel;
        Screen window;
        window.Loaded = true;
        EXPECT_TRUE(SetCursorPosition(platform, window, c.xPos, c.yPos));
        ASSERT_EQ(platform.pixels.size(), 1u);
        EXPECT_EQ(platform.pixels[0], std::make_pair(c.x, c.y)) << c.xPos << ", " << c.yPos;
    }
}

TEST(PlaceScreenTest, CentredAbove) {
    HeadlessPlatform platform;
    Screen screen;
    screen.ClientWidth = 7470;
    screen.ClientHeight = 5640;
    PlaceScreen(platform, screen, false);
    EXPECT_DOUBLE_EQ(screen.Left, (28800 - 7470) / 2.0);
    EXPECT_DOUBLE_EQ(screen.Top, (16200 - 5640) / 2.0 - 250);
    PlaceScreen(platform, screen, true);
    EXPECT_DOUBLE_EQ(screen.Top, 0);
    platform.desktopWidthPixels = 400;
    PlaceScreen(platform, screen, false);
    EXPECT_LT(screen.Left, 0);
}

}  // namespace
}  // namespace drownlight
