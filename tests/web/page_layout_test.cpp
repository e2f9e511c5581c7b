// The page's arithmetic, without the browser: the screens' scale and places in the viewport, and
// a game pad read with the desktop's mapping.
#include "platform/web/page_layout.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/web/web_gamepad.hpp"

namespace drownlight::testing {
namespace {

Screen ScreenOf(int width, int height, double top = 100) {
    Screen s;
    s.ClientWidth = width;
    s.ClientHeight = height;
    s.Top = top;
    return s;
}

TEST(PageScaleTest, TheDesktopsRuleThenBelowOneWhereTheGameDoesNotFit) {
    // clang-format off
    struct Row { int width, height; double view; int paint; } rows[] = {
        {1920, 1044, 2, 2},   // 1920x1080 less the page's bar: the desktop's scale 2
        {1280, 964, 1, 1},
        {800, 564, 1, 1},     // 800x600: the options' 433 pixels within 85% of 564
        {3840, 2124, 4, 4},
        {990, 2124, 1, 1},    // tall but narrow: the width holds the scale down
        {1500, 2124, 3, 3},   // 3 x 498 + the frame fits 1500 across
        {480, 700, 478.0 / 498, 1},    // narrower than the play field
        {844, 318, 296.0 / 433, 1},    // a phone on its side: the height decides
    };
    // clang-format on
    for (const Row& r : rows) {
        const PageScale s = ChoosePageScale(r.width, r.height);
        EXPECT_DOUBLE_EQ(s.view, r.view) << r.width << "x" << r.height;
        EXPECT_EQ(s.paint, r.paint) << r.width << "x" << r.height;
    }
}

TEST(PageScaleTest, TheDesktopTheGameIsToldIsTheViewportInGamePixels) {
    EXPECT_EQ((PageScale{2, 2}.DesktopTwips(1920)), 960 * 15);
    EXPECT_EQ((PageScale{2, 2}.DesktopTwips(1045)), 522 * 15);  // whole game pixels
    EXPECT_EQ((PageScale{0.5, 1}.DesktopTwips(300)), 600 * 15);
}

TEST(PlaceFrameTest, ThePlacementRuleInTheViewport) {
    const Screen options = ScreenOf(7395, 6495);
    // Centred across, 250 twips above the middle: at scale 1 in 800x564, the desktop is 800 x
    // 564 game pixels.
    FramePlace p = PlaceFrame(options, {1, 1}, 800, 564);
    EXPECT_EQ(p, (FramePlace{(800 * 15 - 7395) / 2 / 15,
                             static_cast<int>((564 * 15 - 6495) / 2.0 - 250) / 15, 493, 433}));
    // Twice the size in 1920x1044.
    p = PlaceFrame(options, {2, 2}, 1920, 1044);
    EXPECT_EQ(p.width, 986);
    EXPECT_EQ(p.height, 866);
    EXPECT_EQ(p.x, static_cast<int>((960 * 15 - 7395) / 2.0 * 2 / 15));
    // A screen the game put at the desktop's top stays at the top.
    EXPECT_EQ(PlaceFrame(ScreenOf(7395, 6495, 0), {1, 1}, 800, 564).y, 0);
    // Below one: the canvas's size on the page shrinks with the scale.
    p = PlaceFrame(ScreenOf(7470, 5640), {0.5, 1}, 300, 500);
    EXPECT_EQ(p.width, 249);
    EXPECT_EQ(p.height, 188);
}

TEST(PlaceFrameTest, AFrameIsKeptOnThePage) {
    // Where the rule would put the frame above the page or off its left, it stays at the edge;
    // where the page is too small for it, it starts at the corner.
    const FramePlace p = PlaceFrame(ScreenOf(7470, 5640), {1, 1}, 500, 400);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    const FramePlace q = PlaceFrame(ScreenOf(6015, 6420), {1, 1}, 2000, 456);
    EXPECT_GE(q.y, 0);
    EXPECT_LE(q.y + q.height + kFrameCaptionPixels + 2 * kFrameBorderPixels, 456);
}

GamepadSnapshot Pad(bool standard, double x, double y, std::initializer_list<int> pressed,
                    double leftTrigger = 0) {
    GamepadSnapshot pad;
    pad.standard = standard;
    pad.axes[0] = x;
    pad.axes[1] = y;
    for (const int b : pressed) pad.buttons[b] = 1;
    pad.buttons[6] = std::max(pad.buttons[6], leftTrigger);
    return pad;
}

TEST(GamepadTest, TheDesktopsMapping) {
    // clang-format off
    struct Row { const char* what; GamepadSnapshot pad; JoystickReading reading; } rows[] = {
        {"at rest",                   Pad(true, 0, 0, {}),          {0, 0, 0}},
        {"within the dead zone",      Pad(true, 0.12, -0.12, {}),   {0, 0, 0}},
        {"just past it",              Pad(true, 0.125, 0, {}),      {4096, 0, 0}},
        {"full left and down",        Pad(true, -1, 1, {}),         {-32768, 32767, 0}},
        {"the d-pad over the stick",  Pad(true, 0.5, 0.5, {12, 14}), {-32768, -32768, 0}},
        {"the d-pad right and down",  Pad(true, 0, 0, {13, 15}),    {32767, 32767, 0}},
        {"A, B and X fire (1 to 3)",  Pad(true, 0, 0, {0, 1, 2}),   {0, 0, 0b111}},
        {"Y and the shoulders (4-6)", Pad(true, 0, 0, {3, 4, 5}),   {0, 0, 0b111000}},
        {"a trigger half way (7)",    Pad(true, 0, 0, {}, 0.5),     {0, 0, 0b1000000}},
        {"a trigger touched",         Pad(true, 0, 0, {}, 0.3),     {0, 0, 0}},
        {"the right trigger (7)",     Pad(true, 0, 0, {7}),         {0, 0, 0b1000000}},
        {"Start, Back: not the game's", Pad(true, 0, 0, {8, 9, 10, 11, 16}), {0, 0, 0}},
        {"out of range, not a number", Pad(true, 7, -1.0 / 0.0, {}), {32767, 0, 0}},
        // A pad the browser does not know: axes and buttons as they come.
        {"a plain joystick",          Pad(false, -1, 0, {0, 9, 12}), {-32768, 0, (1u << 0) | (1u << 9) | (1u << 12)}},
    };
    // clang-format on
    for (const Row& r : rows) {
        const JoystickReading got = GameReading(r.pad);
        EXPECT_EQ(got.x, r.reading.x) << r.what;
        EXPECT_EQ(got.y, r.reading.y) << r.what;
        EXPECT_EQ(got.buttons, r.reading.buttons) << r.what;
    }
}

TEST(GamepadTest, TheMenusMapping) {
    // clang-format off
    struct Row { const char* what; GamepadSnapshot pad; PadReading reading; } rows[] = {
        {"at rest",              Pad(true, 0, 0, {}),        {}},
        {"the stick as it is",   Pad(true, -0.1, 1, {}),     {.x = -3277, .y = 32767}},
        {"the d-pad",            Pad(true, 0, 0, {12, 15}),  {.up = true, .right = true}},
        {"the d-pad down, left", Pad(true, 0, 0, {13, 14}),  {.down = true, .left = true}},
        {"A and B",              Pad(true, 0, 0, {0, 1}),    {.a = true, .b = true}},
        {"Start and Back",       Pad(true, 0, 0, {9, 8}),    {.start = true, .back = true}},
        {"X, Y, shoulders: none", Pad(true, 0, 0, {2, 3, 4, 5}), {}},
        // A plain joystick: its first two buttons are A and B, nothing else counts.
        {"a plain joystick",     Pad(false, 1, 0, {0, 1, 9, 12}), {.x = 32767, .a = true, .b = true}},
    };
    // clang-format on
    for (const Row& r : rows) {
        const PadReading got = MenuReading(r.pad);
        const PadReading& want = r.reading;
        EXPECT_EQ(got.x, want.x) << r.what;
        EXPECT_EQ(got.y, want.y) << r.what;
        EXPECT_EQ(std::tuple(got.up, got.down, got.left, got.right),
                  std::tuple(want.up, want.down, want.left, want.right))
            << r.what;
        EXPECT_EQ(std::tuple(got.a, got.b, got.start, got.back),
                  std::tuple(want.a, want.b, want.start, want.back))
            << r.what;
    }
}

}  // namespace
}  // namespace drownlight::testing
