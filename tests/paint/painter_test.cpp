// The painter: where things land in pixels, what shows through, what lies on top, and what is
// drawn again when something changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "bench/running_game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/web/stb_text_raster.hpp"
#include "tests/paint/canvas.hpp"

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
    Element e = MakeElement("Sprite", ElementKind::Sprite, left, top, 480, 480);
    e.Picture = picture;
    return e;
}

class PainterTest : public ::testing::TestWithParam<int> {
  protected:
    int scale() const { return GetParam(); }
    BlockText text;
};

// A sprite at (Left, Top) twips covers game pixels Left / 15 to Left / 15 + 32, each scale
// pixels wide; its left half is opaque red, its right half shows what lies beneath.
TEST_P(PainterTest, SpriteLandsAtItsTwipsAndItsMaskShowsTheBackground) {
    Canvas canvas(498 * scale(), 376 * scale(), scale(), text);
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
    Canvas canvas(498 * scale(), 376 * scale(), scale(), text);
    Screen s = Field();
    s.Picture = test_pictures::Background;  // 500 x 375: one row of the back colour below it
    canvas.Paint(s);
    const int u = scale();
    EXPECT_EQ(canvas.At(0, 0), kGrey);
    EXPECT_EQ(canvas.At(497 * u, 374 * u + u - 1), kGrey);
    EXPECT_EQ(canvas.At(0, 375 * u), kBack);
}

// Pictures are held at their own size whatever the scale: only the boxes drawn are enlarged.
TEST_P(PainterTest, PicturesAreHeldAtTheirOwnSize) {
    Canvas canvas(498 * scale(), 376 * scale(), scale(), text);
    Screen s = Field();
    s.Picture = test_pictures::Background;
    s.Elements.push_back(Sprite(3600, 2400, test_pictures::HalfMask));
    s.Elements.push_back(Sprite(0, 0, test_pictures::Blue));
    canvas.Paint(s);
    EXPECT_EQ(canvas.Painter().PictureCount(), 3u);
    EXPECT_EQ(canvas.Painter().PictureBytes(), (500 * 375 + 32 * 32 * 2) * 4 + 32 * 32);
    // A picture no shown element uses is let go.
    s.Elements[1].Visible = false;
    canvas.Paint(s);
    EXPECT_EQ(canvas.Painter().PictureCount(), 2u);
}

// The keyboard focus: a dotted frame in the caption's colour, every other game pixel from the
// corners, inside a button's face (one game pixel in from its caption's box) and around a check
// box's caption from half way into the gap after the square. None without the focus.
TEST_P(PainterTest, AFocusedControlShowsADottedFrameAroundItsCaption) {
    Canvas canvas(498 * scale(), 376 * scale(), scale(), text);
    const int u = scale();
    struct Case {
        ElementKind kind;
        int left, top, width, height;  // twips
        PixelBox frame;                // game pixels
        int dots;
    };
    const Case cases[] = {
        // 100 x 30 at (200, 200): the face from (202, 202), the frame from (203, 203).
        {ElementKind::Button, 3000, 3000, 1500, 450, {203, 203, 94, 24}, 47 * 2 + 11 * 2},
        // 33 x 13 at (24, 280): the square from x 25, 13 wide, the caption from x 42.
        {ElementKind::CheckBox, 360, 4200, 495, 195, {40, 280, 17, 13}, 9 * 2 + 5 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind == ElementKind::Button ? "button" : "check box");
        Screen s = Field();
        Element control = MakeElement("Control", c.kind, c.left, c.top, c.width, c.height);
        control.ForeColor = kRed;  // no caption: the frame is all that is red
        s.Elements.push_back(control);
        canvas.Painter().Invalidate();
        canvas.Paint(s);
        EXPECT_EQ(canvas.Count(0, 0, 498 * u, 376 * u, kRed), 0);
        s.Elements[0].Focused = true;
        canvas.Paint(s);
        EXPECT_EQ(canvas.Count(0, 0, 498 * u, 376 * u, kRed), c.dots * u * u);
        const PixelBox f{c.frame.x * u, c.frame.y * u, c.frame.w * u, c.frame.h * u};
        EXPECT_EQ(canvas.At(f.x, f.y), kRed);
        EXPECT_NE(canvas.At(f.x + u, f.y), kRed);
        EXPECT_EQ(canvas.At(f.x + 2 * u, f.y + u - 1), kRed);
        EXPECT_NE(canvas.At(f.x - 1, f.y), kRed);
        EXPECT_NE(canvas.At(f.x, f.y - 1), kRed);
        EXPECT_EQ(canvas.At(f.x, f.y + f.h - 1), kRed);
        EXPECT_EQ(canvas.At(f.x + f.w - u, f.y + 2 * u), kRed);
        s.Elements[0].Focused = false;
        canvas.Paint(s);
        EXPECT_EQ(canvas.Count(0, 0, 498 * u, 376 * u, kRed), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, PainterTest, ::testing::Values(1, 2, 3));

class PainterOneTest : public ::testing::Test {
  protected:
    BlockText text;
    Canvas canvas{498, 376, 1, text};
};

TEST_F(PainterOneTest, LaterElementsLieOnTopAndButtonsAboveAll) {
    Screen s = Field();
    Element button = MakeElement("Button", ElementKind::Button, 1500, 1500, 300, 300);  // 100..120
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
    Element picture = MakeElement("Art", ElementKind::Picture, 0, 0, 600, 300);  // 40 x 20
    picture.Picture = test_pictures::Quadrants;                                  // 4 x 2
    picture.Stretch = true;
    s.Elements.push_back(picture);
    picture.Stretch = false;
    picture.Top = 100 * 15;
    s.Elements.push_back(picture);
    picture.Stretch = true;  // 6 x 3 game pixels: not a whole multiple of the picture
    picture.Top = 200 * 15;
    picture.Width = 6 * 15;
    picture.Height = 3 * 15;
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
    // Nearest pixels: columns 0, 0, 1, 2, 2, 3 (x * 4 / 6) and rows 0, 0, 1 (y * 2 / 3).
    const Color row0[] = {kRed, kRed, {0, 255, 0}, kBlue, kBlue, {255, 255, 255}};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(canvas.At(x, 200), row0[x]) << x;
        EXPECT_EQ(canvas.At(x, 201), row0[x]) << x;
        EXPECT_EQ(canvas.At(x, 202), (Color{0, 0, 0})) << x;
    }
}

TEST_F(PainterOneTest, ShapesHaveBorderFillAndHatch) {
    Screen s = Field();
    Element treasure = MakeElement("Treasure", ElementKind::Shape, 1500, 1500, 300, 300);
    treasure.Form = ShapeForm::Rectangle;  // the treasure's look: filled, bordered, hatched
    treasure.Filled = true;
    treasure.FillColor = Color{0, 255, 0};
    treasure.BorderColor = Color{128, 255, 128};
    treasure.BorderWidth = 2;
    treasure.HatchPattern = Hatch::DownwardDiagonal;
    treasure.HatchColor = Color{0, 192, 0};
    s.Elements.push_back(treasure);

    Element shield = MakeElement("Shield", ElementKind::Shape, 3000, 1500, 495, 495);  // 33 x 33
    shield.Form = ShapeForm::Circle;  // the shield's look: hatched across, open between the lines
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
    Element line = MakeElement("Line", ElementKind::Line, 0, 150, 0, 0);  // row 10, x 0 to 99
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
    // Dotted: three pixels drawn, three left out.
    EXPECT_EQ(canvas.Count(0, 50, 100, 1, Color{255, 0, 255}), 51);
    EXPECT_EQ(canvas.At(2, 50), (Color{255, 0, 255}));
    EXPECT_EQ(canvas.At(3, 50), kBack);
}

TEST_F(PainterOneTest, OpaqueLabelFillsItsBoxOnly) {
    Screen s = Field();
    Element label = MakeElement("Over", ElementKind::Label, 1950, 2280, 3750, 750);  // 250 x 50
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
    Element box = MakeElement("Check", ElementKind::CheckBox, 360, 4200, 495, 195);  // 33 x 13
    box.BackColor = Color{0, 64, 0};
    s.Elements.push_back(box);
    canvas.Paint(s);
    const int unticked = canvas.Count(24, 280, 33, 13, Color{0, 0, 0});
    EXPECT_EQ(canvas.At(56, 286), (Color{0, 64, 0}));
    s.Elements[0].Value = 1;
    canvas.Paint(s);
    EXPECT_EQ(canvas.Count(24, 280, 33, 13, Color{0, 0, 0}), unticked + 7 * 3);
    s.Elements[0].Value = 2;  // greyed
    canvas.Paint(s);
    EXPECT_EQ(canvas.Count(24, 280, 33, 13, Color{0, 0, 0}), unticked);
}

// Text: the mask lands by the element's alignment, in its colour, clipped to its box; buttons
// and check boxes centre it on their height.
TEST_F(PainterOneTest, CaptionsAreAlignedColouredAndClippedToTheirBox) {
    Screen s = Field();
    const Color ink{250, 250, 0};
    struct Row {
        Align align;
        int firstInk;  // game column of the first inked pixel
    };
    // Labels 100 pixels wide at x 20; "ab" is 12 pixels of ink.
    const Row rows[] = {{Align::Left, 20}, {Align::Center, 20 + 44}, {Align::Right, 20 + 88}};
    int top = 0;
    for (const Row& row : rows) {
        Element label = MakeElement("Label", ElementKind::Label, 300, top, 1500, 300);
        label.Caption = "ab";
        label.ForeColor = ink;
        label.Alignment = row.align;
        s.Elements.push_back(label);
        top += 450;
    }
    Element narrow = MakeElement("Narrow", ElementKind::Label, 300, 2000, 105, 300);  // 7 wide
    narrow.Caption = "abc";
    narrow.ForeColor = ink;
    s.Elements.push_back(narrow);
    Element button = MakeElement("Button", ElementKind::Button, 3000, 3000, 1500, 450);  // 30 high
    button.Caption = "go";
    button.ForeColor = ink;
    s.Elements.push_back(button);
    canvas.Paint(s);

    for (int i = 0; i < 3; ++i) {
        const int y = i * 30 + 5;
        EXPECT_EQ(canvas.At(rows[i].firstInk - 1, y), kBack) << i;
        EXPECT_EQ(canvas.At(rows[i].firstInk, y), ink) << i;
        EXPECT_EQ(canvas.Count(0, y, 498, 1, ink), 12) << i;
        EXPECT_EQ(canvas.Count(0, i * 30, 498, 20, ink), 12 * 10) << i;  // from the box's top
    }
    EXPECT_EQ(canvas.Count(0, 2000 / 15, 498, 20, ink), 7 * 10);  // cut at the box's edge
    // The button's 30 pixels less its edges: 26, the text's 10 in the middle.
    EXPECT_EQ(canvas.Count(200, 200, 100, 30, ink), 12 * 10);
    EXPECT_EQ(canvas.At(200 + 44, 200 + 10), ink);
    EXPECT_NE(canvas.At(200 + 44, 200 + 9), ink);
}

// What changed, and only that, is drawn again; a caption is made into text once per change.
TEST_F(PainterOneTest, OnlyWhatChangedIsDrawnAgain) {
    Screen s = Field();
    s.Picture = test_pictures::Background;
    s.Elements.push_back(Sprite(1500, 1500, test_pictures::Blue));  // game pixel (100, 100)
    Element label = MakeElement("Score", ElementKind::Label, 3000, 300, 1500, 300);
    label.Caption = "10";
    s.Elements.push_back(label);
    EXPECT_EQ(canvas.Paint(s), (std::vector<PixelBox>{{0, 0, 498, 376}}));
    EXPECT_EQ(text.renders, 1);

    EXPECT_TRUE(canvas.Paint(s).empty());  // nothing changed: nothing drawn

    s.Elements[0].Left += 15 * 45;  // far enough that the two places are drawn apart
    const std::vector<PixelBox> moved = canvas.Paint(s);
    EXPECT_EQ(moved, (std::vector<PixelBox>{{100, 100, 32, 32}, {145, 100, 32, 32}}));
    EXPECT_EQ(canvas.At(100, 100), kGrey);  // where it was, the background again
    EXPECT_EQ(canvas.At(145, 100), kBlue);
    s.Elements[0].Left += 15 * 10;  // close by: old and new places drawn as one
    EXPECT_EQ(canvas.Paint(s), (std::vector<PixelBox>{{145, 100, 42, 32}}));

    s.Elements[1].Caption = "20";
    EXPECT_EQ(canvas.Paint(s), (std::vector<PixelBox>{{200, 20, 100, 20}}));
    EXPECT_EQ(text.renders, 2);
    s.Elements[1].ForeColor = kRed;  // a colour is laid on: no new text
    EXPECT_EQ(canvas.Paint(s).size(), 1u);
    EXPECT_EQ(text.renders, 2);
    EXPECT_EQ(canvas.At(200, 25), kRed);

    canvas.Painter().Invalidate();
    EXPECT_EQ(canvas.Paint(s), (std::vector<PixelBox>{{0, 0, 498, 376}}));
}

// Every property of an element's look, changed alone, draws the element again.
TEST_F(PainterOneTest, EveryChangeOfLookIsDrawn) {
    Element label = MakeElement("Label", ElementKind::Label, 1500, 1500, 1500, 300);
    label.Caption = "a";
    Element shape = MakeElement("Shape", ElementKind::Shape, 1500, 1500, 300, 300);
    Element line = MakeElement("Line", ElementKind::Line, 1500, 1500, 0, 0);
    line.X2 = 3000;
    line.Y2 = 1500;
    Element picture = MakeElement("Picture", ElementKind::Picture, 1500, 1500, 600, 600);
    picture.Picture = test_pictures::Quadrants;
    Element box = MakeElement("Check", ElementKind::CheckBox, 1500, 1500, 1500, 300);
    using Change = std::function<void(Element&)>;
    struct Row {
        const char* what;
        const Element* element;
        Change change;
    };
    const Row rows[] = {
        {"Kind", &label, [](Element& e) { e.Kind = ElementKind::Button; }},
        {"Left", &label, [](Element& e) { e.Left += 15; }},
        {"Top", &label, [](Element& e) { e.Top += 15; }},
        {"Width", &label, [](Element& e) { e.Width += 15; }},
        {"Height", &label, [](Element& e) { e.Height += 15; }},
        {"X2", &line, [](Element& e) { e.X2 += 15; }},
        {"Y2", &line, [](Element& e) { e.Y2 += 15; }},
        {"Visible", &label, [](Element& e) { e.Visible = false; }},
        {"Picture", &picture, [](Element& e) { e.Picture = test_pictures::Blue; }},
        {"Stretch", &picture, [](Element& e) { e.Stretch = true; }},
        {"Caption", &label, [](Element& e) { e.Caption = "b"; }},
        {"Value", &box, [](Element& e) { e.Value = 1; }},
        {"ForeColor", &label, [](Element& e) { e.ForeColor = kRed; }},
        {"BackColor", &box, [](Element& e) { e.BackColor = kRed; }},
        {"Opaque", &label, [](Element& e) { e.Opaque = true; }},
        {"Border", &label, [](Element& e) { e.Border = true; }},
        {"TextFont", &label, [](Element& e) { e.TextFont.bold = true; }},
        {"Alignment", &label, [](Element& e) { e.Alignment = Align::Right; }},
        {"WordWrap", &label, [](Element& e) { e.WordWrap = true; }},
        {"Form", &shape, [](Element& e) { e.Form = ShapeForm::Circle; }},
        {"BorderColor", &shape, [](Element& e) { e.BorderColor = kRed; }},
        {"BorderWidth", &shape, [](Element& e) { e.BorderWidth = 3; }},
        {"Style", &line, [](Element& e) { e.Style = LineStyle::Dotted; }},
        {"Filled", &shape, [](Element& e) { e.Filled = true; }},
        {"FillColor", &shape, [](Element& e) { e.FillColor = kRed; }},
        {"HatchPattern", &shape, [](Element& e) { e.HatchPattern = Hatch::DiagonalCross; }},
        {"HatchColor", &shape, [](Element& e) { e.HatchColor = kRed; }},
        {"Focused", &box, [](Element& e) { e.Focused = true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Screen s = Field();
        s.Elements.push_back(*row.element);
        canvas.Painter().Invalidate();
        canvas.Paint(s);
        row.change(s.Elements[0]);
        EXPECT_FALSE(canvas.Paint(s).empty());
        // A name, a handler, the pointer's look and a button's role are no part of the picture.
        s.Elements[0].Name = "Other";
        s.Elements[0].PointerOver = !s.Elements[0].PointerOver;
        s.Elements[0].Role = ButtonRole::Default;
        EXPECT_TRUE(canvas.Paint(s).empty());
    }
}

// A scripted game on the browser's text and channel order: after every tick the frame, drawn
// only where something changed, is the whole frame drawn afresh.
TEST(PainterGameTest, DrawnInPartsEachFrameIsTheWholeFrame) {
    HeadlessPlatform platform;
    Program program(platform);
    program.Start();
    Game& game = program.game;
    bench::StartRunning(game);
    StbTextRaster text;
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const PixelScale px{scale};
        const int w = px.Span(0, game.playFld.ClientWidth),
                  h = px.Span(0, game.playFld.ClientHeight);
        Canvas parts(w, h, scale, text, DecodePicture, kCanvasOrder);
        Canvas whole(w, h, scale, text, DecodePicture, kCanvasOrder);
        const int steps[] = {37, 32, 38, 32, 39, 39, 32, 40, 16, 32, 37, 38};
        int partial = 0;
        for (int tick = 0; tick < 300; ++tick) {
            bench::KeepRunning(game);
            if (tick % 5 == 0) program.OnKeyDown(steps[(tick / 5) % std::size(steps)]);
            platform.clock += game.playFld.TimerInterval;
            program.Tick();
            for (const PixelBox& b : parts.Paint(game.playFld)) partial += b.Area() < w * h;
            whole.Painter().Invalidate();
            whole.Paint(game.playFld);
            ASSERT_EQ(FirstDifference(parts, whole), "") << "tick " << tick;
        }
        EXPECT_GT(partial, 150);  // most frames were drawn in parts
    }
}

}  // namespace
}  // namespace drownlight::testing
