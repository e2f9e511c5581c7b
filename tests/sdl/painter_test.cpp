// The SDL painter: where things land in pixels, what shows through, and what lies on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tests/sdl/canvas.hpp"

namespace drownlight::testing {
namespace {

constexpr Color kBack{10, 20, 30};
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
constexpr Color kGrey{90, 90, 90};

Screen Field() {
    Screen s;
    s.Name = "PlayFld";
    s.ClientWidth = 7470;
    s.ClientHeight = 5640;
    s.BackColor = kBack;
    s.Loaded = true;
    s.Visible = true;
    return s;
}

Element Sprite(int left, int top, int picture) {
    Element e;
    e.Kind = ElementKind::Sprite;
    e.Left = left;
    e.Top = top;
    e.Width = 480;
    e.Height = 480;
    e.Picture = picture;
    return e;
}

class PainterTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        UseDummyDrivers();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
    int scale() const { return GetParam(); }
};

// A sprite at (Left, Top) twips covers game pixels Left / 15 to Left / 15 + 32, each scale
// pixels wide; its left half is opaque red, its right half shows what lies beneath.
TEST_P(PainterTest, SpriteLandsAtItsTwipsAndItsMaskShowsTheBackground) {
    Canvas canvas(498 * scale(), 376 * scale(), scale());
    ASSERT_TRUE(canvas.Ready());
    Screen s = Field();
    s.Elements.push_back(Sprite(3600, 2400, test_pictures::HalfMask));  // game pixel (240, 160)
    canvas.Paint(s);

    const int u = scale();
    const int x = 240 * u, y = 160 * u;
    EXPECT_EQ(canvas.At(x, y), kRed);                        // its top-left corner
    EXPECT_EQ(canvas.At(x - 1, y), kBack);                   // just left of it
    EXPECT_EQ(canvas.At(x, y - 1), kBack);                   // just above it
    EXPECT_EQ(canvas.At(x + 16 * u - 1, y + 31 * u), kRed);  // the last opaque pixel
    EXPECT_EQ(canvas.At(x + 16 * u, y), kBack);              // the transparent half
    EXPECT_EQ(canvas.At(x + 31 * u, y + 31 * u), kBack);
    EXPECT_EQ(canvas.Count(0, 0, 498 * u, 376 * u, kRed), 16 * 32 * u * u);
}

TEST_P(PainterTest, BackgroundPictureAtNaturalSizeFromTheCorner) {
    Canvas canvas(498 * scale(), 376 * scale(), scale());
    Screen s = Field();
    s.Picture = test_pictures::Background;  // 500 x 375: one black row shows below it
    canvas.Paint(s);
    const int u = scale();
    EXPECT_EQ(canvas.At(0, 0), kGrey);
    EXPECT_EQ(canvas.At(497 * u, 374 * u + u - 1), kGrey);
    EXPECT_EQ(canvas.At(0, 375 * u), kBack);
}

INSTANTIATE_TEST_SUITE_P(Scales, PainterTest, ::testing::Values(1, 2, 3));

class PainterOneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(video.ok) << SDL_GetError();
        ASSERT_TRUE(canvas.Ready());
    }
    DummyVideo video;
    Canvas canvas{498, 376, 1};
};

TEST_F(PainterOneTest, LaterElementsLieOnTopAndButtonsAboveAll) {
    Screen s = Field();
    Element button;
    button.Kind = ElementKind::Button;
    button.Left = 1500;  // game pixels 100 to 120
    button.Top = 1500;
    button.Width = 300;
    button.Height = 300;
    button.BackColor = Color{0, 200, 0};
    s.Elements.push_back(button);  // first in the list, yet drawn last
    s.Elements.push_back(Sprite(1200, 1200, test_pictures::HalfMask));  // 80..96 red
    s.Elements.push_back(Sprite(1320, 1320, test_pictures::Blue));      // 88..120 blue
    canvas.Paint(s);

    EXPECT_EQ(canvas.At(82, 82), kRed);                  // only the first sprite
    EXPECT_EQ(canvas.At(90, 90), kBlue);                 // the later sprite covers the earlier one
    EXPECT_EQ(canvas.At(110, 110), (Color{0, 200, 0}));  // the button's face covers both

    // Swapped, the red half lies over the blue.
    std::swap(s.Elements[1], s.Elements[2]);
    canvas.Paint(s);
    EXPECT_EQ(canvas.At(90, 90), kRed);
    EXPECT_EQ(canvas.At(98, 98), kBlue);
}

TEST_F(PainterOneTest, HiddenElementsAndPictureZeroDrawNothing) {
    Screen s = Field();
    s.Elements.push_back(Sprite(0, 0, test_pictures::Blue));
    s.Elements.back().Visible = false;
    s.Elements.push_back(Sprite(1500, 0, 0));
    canvas.Paint(s);
    EXPECT_EQ(canvas.Count(0, 0, 200, 40, kBack), 200 * 40);
}

TEST_F(PainterOneTest, MissingPictureShowsPlainlyInItsBox) {
    Screen s = Field();
    s.Elements.push_back(Sprite(150, 150, 55));  // no such picture
    canvas.Paint(s);
    EXPECT_EQ(canvas.At(10, 10), ScreenPainter::kMissing);
    EXPECT_EQ(canvas.At(41, 41), ScreenPainter::kMissing);
    EXPECT_EQ(canvas.At(42, 42), kBack);
}

TEST_F(PainterOneTest, PicturesStretchOrKeepTheirSize) {
    Screen s = Field();
    Element picture;
    picture.Kind = ElementKind::Picture;
    picture.Picture = test_pictures::Quadrants;  // 4 x 2
    picture.Left = 0;
    picture.Top = 0;
    picture.Width = 400 * 15 / 10;  // 40 x 20 game pixels
    picture.Height = 20 * 15;
    picture.Stretch = true;
    s.Elements.push_back(picture);
    picture.Stretch = false;
    picture.Top = 100 * 15;
    s.Elements.push_back(picture);
    canvas.Paint(s);
    // Stretched: each source pixel becomes a 10 x 10 block, crisp at its edges.
    EXPECT_EQ(canvas.At(9, 9), kRed);
    EXPECT_EQ(canvas.At(10, 0), (Color{0, 255, 0}));
    EXPECT_EQ(canvas.At(39, 9), (Color{255, 255, 255}));
    EXPECT_EQ(canvas.At(20, 10), (Color{0, 0, 0}));
    EXPECT_EQ(canvas.At(40, 0), kBack);
    // Natural size: 4 x 2 pixels.
    EXPECT_EQ(canvas.At(0, 100), kRed);
    EXPECT_EQ(canvas.At(3, 100), (Color{255, 255, 255}));
    EXPECT_EQ(canvas.At(4, 100), kBack);
    EXPECT_EQ(canvas.At(0, 102), kBack);
}

TEST_F(PainterOneTest, ShapesHaveBorderFillAndHatch) {
    Screen s = Field();
    Element treasure;  // the treasure's look: filled, bordered, hatched downward
    treasure.Kind = ElementKind::Shape;
    treasure.Form = ShapeForm::Rectangle;
    treasure.Left = 1500;
    treasure.Top = 1500;
    treasure.Width = 300;  // 20 x 20 game pixels at (100, 100)
    treasure.Height = 300;
    treasure.Filled = true;
    treasure.FillColor = Color{0, 255, 0};
    treasure.BorderColor = Color{128, 255, 128};
    treasure.BorderWidth = 2;
    treasure.HatchPattern = Hatch::DownwardDiagonal;
    treasure.HatchColor = Color{0, 192, 0};
    s.Elements.push_back(treasure);

    Element shield;  // the shield's look: a circle, hatched across, open between the lines
    shield.Kind = ElementKind::Shape;
    shield.Form = ShapeForm::Circle;
    shield.Left = 3000;
    shield.Top = 1500;
    shield.Width = 495;  // 33 x 33 at (200, 100)
    shield.Height = 495;
    shield.BorderColor = Color{128, 64, 0};
    shield.BorderWidth = 4;
    shield.HatchPattern = Hatch::DiagonalCross;
    shield.HatchColor = Color{192, 64, 0};
    s.Elements.push_back(shield);
    canvas.Paint(s);

    // Treasure: border 2 pixels, then fill with hatch lines where x - y is a multiple of 8.
    EXPECT_EQ(canvas.At(100, 110), treasure.BorderColor);
    EXPECT_EQ(canvas.At(101, 110), treasure.BorderColor);
    EXPECT_EQ(canvas.At(119, 110), treasure.BorderColor);
    EXPECT_EQ(canvas.At(120, 110), kBack);
    EXPECT_EQ(canvas.At(104, 104), treasure.HatchColor);
    EXPECT_EQ(canvas.At(105, 104), treasure.FillColor);
    EXPECT_EQ(canvas.At(112, 104), treasure.HatchColor);
    EXPECT_EQ(canvas.Count(102, 102, 16, 16, treasure.HatchColor), 16 * 2);

    // Shield: no corners, a border ring, hatch lines in both directions, background between.
    EXPECT_EQ(canvas.At(200, 100), kBack);
    EXPECT_EQ(canvas.At(216, 100), shield.BorderColor);
    EXPECT_EQ(canvas.At(216, 103), shield.BorderColor);
    EXPECT_EQ(canvas.At(212, 116), shield.HatchColor);  // x - y a multiple of 8
    EXPECT_EQ(canvas.At(220, 116), shield.HatchColor);  // x + y a multiple of 8
    EXPECT_EQ(canvas.At(216, 116), kBack);              // neither: open water shows
    EXPECT_GT(canvas.Count(205, 105, 23, 23, kBack), 0);
    EXPECT_GT(canvas.Count(205, 105, 23, 23, shield.HatchColor), 0);
    EXPECT_EQ(canvas.Count(205, 105, 23, 23, Color{0, 0, 0}), 0);
}

TEST_F(PainterOneTest, LinesHaveWidthAndDots) {
    Screen s = Field();
    Element line;
    line.Kind = ElementKind::Line;
    line.Left = 0;
    line.Top = 150;  // game row 10, from x 0 to 99
    line.X2 = 99 * 15;
    line.Y2 = 150;
    line.BorderColor = Color{0, 0, 255};
    line.BorderWidth = 3;
    s.Elements.push_back(line);
    line.Top = line.Y2 = 50 * 15;
    line.BorderWidth = 1;
    line.Style = LineStyle::Dotted;
    line.BorderColor = Color{255, 0, 255};
    s.Elements.push_back(line);
    canvas.Paint(s);

    EXPECT_EQ(canvas.Count(0, 9, 100, 3, kBlue), 300);  // three rows thick
    EXPECT_EQ(canvas.At(50, 8), kBack);
    EXPECT_EQ(canvas.At(50, 12), kBack);
    const int dots = canvas.Count(0, 50, 100, 1, Color{255, 0, 255});
    EXPECT_GT(dots, 40);
    EXPECT_LT(dots, 60);
}

TEST_F(PainterOneTest, OpaqueLabelFillsItsBoxOnly) {
    Screen s = Field();
    Element label;
    label.Kind = ElementKind::Label;
    label.Caption = "GAME  OVER";
    label.Left = 1950;
    label.Top = 2280;  // 130, 152; 250 x 50
    label.Width = 3750;
    label.Height = 750;
    label.Opaque = true;
    label.BackColor = Color{0, 0, 192};
    label.Border = true;
    s.Elements.push_back(label);
    canvas.Paint(s);
    EXPECT_EQ(canvas.At(130, 152), (Color{0, 0, 0}));  // the border
    EXPECT_EQ(canvas.At(131, 153), (Color{0, 0, 192}));
    EXPECT_EQ(canvas.At(378, 200), (Color{0, 0, 192}));
    EXPECT_EQ(canvas.At(380, 200), kBack);
    EXPECT_EQ(canvas.At(200, 202), kBack);
}

TEST_F(PainterOneTest, CheckBoxShowsItsTickOnItsBackColour) {
    Screen s = Field();
    Element box;
    box.Kind = ElementKind::CheckBox;
    box.Left = 360;
    box.Top = 4200;  // 24, 280; 33 x 13
    box.Width = 495;
    box.Height = 195;
    box.BackColor = Color{0, 64, 0};
    s.Elements.push_back(box);
    canvas.Paint(s);
    const int unticked = canvas.Count(24, 280, 33, 13, Color{0, 0, 0});
    EXPECT_EQ(canvas.At(56, 286), (Color{0, 64, 0}));
    s.Elements[0].Value = 1;
    canvas.Paint(s);
    EXPECT_GT(canvas.Count(24, 280, 33, 13, Color{0, 0, 0}), unticked + 10);
}

}  // namespace
}  // namespace drownlight::testing

namespace drownlight::testing {
namespace {

// The three screens as the program loads them, drawn with the program's own pictures and fonts:
// every picture they name exists, and every visible label with a caption puts some text in its
// box.
TEST(ProgramScreensTest, EveryPictureAndCaptionIsThere) {
    DummyVideo video;
    ASSERT_TRUE(video.ok);
    HeadlessPlatform platform;
    Program program(platform);
    program.Start();
    Game& game = program.game;
    for (Screen* screen :
         {static_cast<Screen*>(&game.UnivTS()), static_cast<Screen*>(&game.Options()),
          static_cast<Screen*>(&game.PlayFld())}) {
        SCOPED_TRACE(screen->Name);
        const int w = screen->ClientWidth / 15, h = screen->ClientHeight / 15;
        Canvas canvas(w, h, 1, DecodePicture);
        canvas.Paint(*screen);
        EXPECT_GT(PictureResource(screen->Picture).width, 0) << "background";
        for (const Element& e : screen->Elements) {
            if ((e.Kind == ElementKind::Sprite || e.Kind == ElementKind::Picture) &&
                e.Picture != 0) {
                EXPECT_GT(PictureResource(e.Picture).width, 0) << e.Name << " " << e.Picture;
            }
        }

        // A caption's text: the box differs from the same screen drawn without that caption.
        for (int i = 0; i < static_cast<int>(screen->Elements.size()); ++i) {
            Element& e = screen->at(i);
            if (e.Kind != ElementKind::Label || !e.Visible || e.Caption.empty()) continue;
            const int x = std::max(e.Left / 15, 0), y = std::max(e.Top / 15, 0);
            const int bw = std::min(e.Width / 15, w - x), bh = std::min(e.Height / 15, h - y);
            if (bw <= 0 || bh <= 0) continue;
            std::vector<Color> with;
            for (int j = y; j < y + bh; ++j)
                for (int k = x; k < x + bw; ++k) with.push_back(canvas.At(k, j));
            const std::string caption = e.Caption;
            e.Caption.clear();
            canvas.Paint(*screen);
            e.Caption = caption;
            int changed = 0, n = 0;
            for (int j = y; j < y + bh; ++j)
                for (int k = x; k < x + bw; ++k) changed += !(canvas.At(k, j) == with[n++]);
            EXPECT_GT(changed, 0) << e.Name << " \"" << caption << "\"";
            canvas.Paint(*screen);
        }
    }
}

}  // namespace
}  // namespace drownlight::testing
