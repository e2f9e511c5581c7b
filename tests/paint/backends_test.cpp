// The desktop's pictures against the browser's. Both draw with the one painter; they differ in
// their pixels' channel order and in their text raster (SDL_ttf on the desktop, stb_truetype in
// the browser). With the same raster they agree pixel for pixel, text included; with their own,
// everywhere outside the text, and the two rasters lay every caption out alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/sdl/sdl_text_raster.hpp"
#include "platform/web/stb_text_raster.hpp"
#include "tests/paint/canvas.hpp"

namespace drownlight::testing {
namespace {

bool HasText(const Element& e) {
    return !e.Caption.empty() && (e.Kind == ElementKind::Label || e.Kind == ElementKind::Button ||
                                  e.Kind == ElementKind::CheckBox);
}

// Every element kind and look the screens use, on a background picture.
Screen Sampler() {
    Screen s;
    s.Name = "Sampler";
    s.ClientWidth = 7470;
    s.ClientHeight = 5640;
    s.BackColor = Color{10, 20, 30};
    s.Picture = pictures::Reef;
    auto add = [&](Element e) { s.Elements.push_back(e); };
    int x = 150;
    for (ShapeForm form : {ShapeForm::Rectangle, ShapeForm::Circle, ShapeForm::RoundedRectangle})
        for (Hatch hatch : {Hatch::None, Hatch::DiagonalCross, Hatch::DownwardDiagonal}) {
            Element e = MakeElement("Shape", ElementKind::Shape, x, 150 + 37 * x / 100, 700, 500);
            e.Form = form;
            e.HatchPattern = hatch;
            e.HatchColor = Color{200, 0, 0};
            e.Filled = hatch == Hatch::None;
            e.FillColor = Color{0, 120, 0};
            e.BorderWidth = 1 + x % 3;
            e.BorderColor = Color{255, 255, 0};
            add(e);
            x += 780;
        }
    for (int i = 0; i < 4; ++i) {
        Element line = MakeElement("Line", ElementKind::Line, 300 + 1500 * i, 3400, 0, 0);
        line.X2 = 1200 + 1400 * i;
        line.Y2 = 3400 + 700 * (i % 2 ? -1 : 1) - 13;
        line.BorderWidth = 1 + i;
        line.Style = i % 2 ? LineStyle::Dotted : LineStyle::Solid;
        line.BorderColor = Color{0, 255, 255};
        add(line);
    }
    Element sprite = MakeElement("Sprite", ElementKind::Sprite, 6000, 4600, 480, 480);
    sprite.Picture = pictures::Mine;
    add(sprite);
    Element stretched = MakeElement("Art", ElementKind::Picture, 4000, 4300, 1333, 777);
    stretched.Picture = pictures::Emblem;
    stretched.Stretch = true;
    add(stretched);
    // Stretched past the top left corner: the part shown is the same part of the picture.
    Element edge = MakeElement("Edge", ElementKind::Picture, -217, -101, 1000, 700);
    edge.Picture = pictures::Emblem;
    edge.Stretch = true;
    add(edge);
    for (int value : {0, 1, 2}) {
        Element box =
            MakeElement("Check", ElementKind::CheckBox, 300, 4200 + 300 * value, 2600, 255);
        box.Value = value;
        box.Caption = "Check";
        add(box);
    }
    Element button = MakeElement("Button", ElementKind::Button, 3000, 5000, 1575, 375);
    button.Caption = ">> Start <<";
    add(button);
    Element label = MakeElement("Label", ElementKind::Label, 3000, 4200, 900, 300);
    label.Opaque = true;
    label.Border = true;
    label.BackColor = Color{255, 0, 0};
    add(label);
    Element wrapped = MakeElement("Wrapped", ElementKind::Label, 4500, 300, 2500, 900);
    wrapped.Caption = "Words wrapped to the width of their box, centred";
    wrapped.WordWrap = true;
    wrapped.Alignment = Align::Center;
    wrapped.ForeColor = Color{255, 255, 255};
    add(wrapped);
    return s;
}

class BackendsTest : public ::testing::Test {
  protected:
    void SetUp() override { program.Start(); }
    std::vector<Screen*> Screens() {
        Game& game = program.game;
        return {&game.UnivTS(), &game.Options(), &game.PlayFld(), &sampler};
    }
    HeadlessPlatform platform;
    Program program{platform};
    Screen sampler = Sampler();
    SdlTextRaster desktopText;
    StbTextRaster browserText;
};

// The channel order changes nothing: each raster's text, laid on by the painter, gives the same
// picture in the desktop's pixels as in the browser's.
TEST_F(BackendsTest, WithTheSameTextBothDrawTheSamePixels) {
    for (TextRaster* text :
         {static_cast<TextRaster*>(&desktopText), static_cast<TextRaster*>(&browserText)})
        for (int scale : {1, 2})
            for (Screen* screen : Screens()) {
                SCOPED_TRACE(screen->Name + " at scale " + std::to_string(scale));
                const PixelScale px{scale};
                const int w = px.Span(0, screen->ClientWidth), h = px.Span(0, screen->ClientHeight);
                Canvas desktop(w, h, scale, *text, DecodePicture, kDesktopOrder);
                Canvas browser(w, h, scale, *text, DecodePicture, kCanvasOrder);
                desktop.Paint(*screen);
                browser.Paint(*screen);
                EXPECT_EQ(FirstDifference(desktop, browser), "");
            }
}

// Each with its own text: the same pixels everywhere but in the boxes that hold text.
TEST_F(BackendsTest, WithTheirOwnTextBothDrawTheSameOutsideTheText) {
    for (int scale : {1, 2})
        for (Screen* screen : Screens()) {
            SCOPED_TRACE(screen->Name + " at scale " + std::to_string(scale));
            const PixelScale px{scale};
            const int w = px.Span(0, screen->ClientWidth), h = px.Span(0, screen->ClientHeight);
            Canvas desktop(w, h, scale, desktopText, DecodePicture, kDesktopOrder);
            Canvas browser(w, h, scale, browserText, DecodePicture, kCanvasOrder);
            desktop.Paint(*screen);
            browser.Paint(*screen);

            std::vector<bool> inText(static_cast<std::size_t>(w) * h, false);
            for (const Element& e : screen->Elements) {
                if (!e.Visible || !HasText(e)) continue;
                for (int y = std::max(px.Px(e.Top), 0); y < std::min(px.Px(e.Top + e.Height), h);
                     ++y)
                    for (int x = std::max(px.Px(e.Left), 0);
                         x < std::min(px.Px(e.Left + e.Width), w); ++x)
                        inText[static_cast<std::size_t>(y) * w + x] = true;
            }
            int differing = 0, compared = 0;
            std::string first;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (inText[static_cast<std::size_t>(y) * w + x]) continue;
                    ++compared;
                    if (desktop.At(x, y) == browser.At(x, y)) continue;
                    if (differing++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            EXPECT_GT(compared, w * h / 3);
            EXPECT_EQ(differing, 0) << "first at " << first;
        }
}

// Where a mask's ink (pixels more than half covered) lies once placed in a box `width` wide.
struct Ink {
    int left = 0, right = 0, top = 0, bottom = 0;
};
Ink PlacedInk(const TextMask& mask, Align align, int width) {
    int offset = 0;
    if (align == Align::Center) offset = (width - mask.width) / 2;
    if (align == Align::Right) offset = width - mask.width;
    Ink ink{1 << 30, -1, 1 << 30, -1};
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.coverage[static_cast<std::size_t>(y) * mask.width + x] > 127) {
                ink.left = std::min(ink.left, x + offset);
                ink.right = std::max(ink.right, x + offset);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The two rasters shade letters differently: SDL_ttf hints them to the pixel grid and rounds
// every advance to whole pixels, stb_truetype does neither, and their line heights can differ
// by a pixel, as can an underline's place. Every caption of the game still takes the same
// lines in the same place: the same number of lines, line heights within a pixel, and a single
// line's ink within a few pixels at each end.
TEST_F(BackendsTest, TheTwoRastersLayEveryCaptionOutAlike) {
    Game& game = program.game;
    for (int scale : {1, 2, 3})
        for (Screen* screen :
             {static_cast<Screen*>(&game.UnivTS()), static_cast<Screen*>(&game.Options()),
              static_cast<Screen*>(&game.PlayFld())})
            for (const Element& e : screen->Elements) {
                if (!e.Visible || !HasText(e)) continue;
                SCOPED_TRACE(e.Name + " at scale " + std::to_string(scale));
                const PixelScale px{scale};
                const int width = px.Span(e.Left, e.Width) - (e.Border ? 2 * scale : 0);
                const int wrap = e.Kind == ElementKind::Label && e.WordWrap ? width : 0;
                const Align align = e.Kind == ElementKind::Label    ? e.Alignment
                                    : e.Kind == ElementKind::Button ? Align::Center
                                                                    : Align::Left;
                const TextMask d = desktopText.Render(e.Caption, e.TextFont, scale, wrap, align);
                const TextMask b = browserText.Render(e.Caption, e.TextFont, scale, wrap, align);
                const int dLine = desktopText.Render("Mg", e.TextFont, scale, 0, align).height;
                const int bLine = browserText.Render("Mg", e.TextFont, scale, 0, align).height;
                ASSERT_GT(dLine, 0);
                ASSERT_GT(bLine, 0);
                const int lines = (d.height + dLine / 2) / dLine;
                EXPECT_EQ((b.height + bLine / 2) / bLine, lines);
                EXPECT_LE(std::abs(d.height - b.height), lines);
                if (wrap > 0) continue;  // a word may fall on the next line: see above
                const Ink di = PlacedInk(d, align, width), bi = PlacedInk(b, align, width);
                const int slack = 2 * scale + (di.right - di.left) / 25;
                EXPECT_LE(std::abs(di.left - bi.left), slack);
                EXPECT_LE(std::abs(di.right - bi.right), slack);
                EXPECT_LE(std::abs(di.top - bi.top), 1);
                EXPECT_LE(std::abs(di.bottom - bi.bottom), scale);  // the underline's place
            }
}

// The program's screens with either backend's text: every picture they name is there, and every
// shown caption puts some text in its box.
TEST_F(BackendsTest, EveryPictureAndCaptionIsThere) {
    Game& game = program.game;
    for (TextRaster* text :
         {static_cast<TextRaster*>(&desktopText), static_cast<TextRaster*>(&browserText)})
        for (Screen* screen :
             {static_cast<Screen*>(&game.UnivTS()), static_cast<Screen*>(&game.Options()),
              static_cast<Screen*>(&game.PlayFld())}) {
            SCOPED_TRACE(screen->Name);
            EXPECT_GT(PictureResource(screen->Picture).width, 0) << "background";
            for (const Element& e : screen->Elements) {
                if ((e.Kind == ElementKind::Sprite || e.Kind == ElementKind::Picture) &&
                    e.Picture != 0) {
                    EXPECT_GT(PictureResource(e.Picture).width, 0) << e.Name << " " << e.Picture;
                }
            }

            // A caption's text: its box differs from the same screen drawn without that caption.
            const PixelScale px{2};
            const int w = px.Span(0, screen->ClientWidth), h = px.Span(0, screen->ClientHeight);
            Canvas with(w, h, 2, *text, DecodePicture);
            with.Paint(*screen);
            for (Element& e : screen->Elements) {
                if (!e.Visible || !HasText(e)) continue;
                const std::string caption = e.Caption;
                e.Caption.clear();
                Canvas without(w, h, 2, *text, DecodePicture);
                without.Paint(*screen);
                e.Caption = caption;
                int changed = 0;
                for (int y = std::max(px.Px(e.Top), 0); y < std::min(px.Px(e.Top + e.Height), h);
                     ++y)
                    for (int x = std::max(px.Px(e.Left), 0);
                         x < std::min(px.Px(e.Left + e.Width), w); ++x)
                        changed += !(with.At(x, y) == without.At(x, y));
                EXPECT_GT(changed, 4) << e.Name << " \"" << caption << "\"";
            }
        }
}

}  // namespace
}  // namespace drownlight::testing
