// The browser's painter against the desktop's: the same screens drawn both ways agree pixel for
// pixel outside the text, and every caption puts text in its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/web/frame_painter.hpp"
#include "tests/sdl/canvas.hpp"

namespace drownlight::testing {
namespace {

// True only for labels, buttons and check boxes with a caption; these boxes are masked out of the
// pixel comparison and are the ones whose captions the second test checks.
bool HasText(const Element& e) {
    return !e.Caption.empty() && (e.Kind == ElementKind::Label || e.Kind == ElementKind::Button ||
                                  e.Kind == ElementKind::CheckBox);
}

// Frame pixels are four bytes each, row by row, Width() pixels to a row; only the first three make
// the colour, so the fourth never affects a comparison. At width 100, (3, 2) starts at byte (2 *
// 100 + 3) * 4 = 812.
Color FrameAt(const FramePainter& frame, int x, int y) {
    const std::uint8_t* p = frame.Pixels() + (static_cast<std::size_t>(y) * frame.Width() + x) * 4;
    return Color{p[0], p[1], p[2]};
}

// Every element kind and look the screens use, on a background picture.
Screen Sampler() {
    Screen s;
    s.Name = "Sampler";
    // The size is in the same units as the elements' positions, which PixelScale turns into
    // pixels.
    s.ClientWidth = 7470;
    s.ClientHeight = 5640;
    s.BackColor = Color{10, 20, 30};
    s.Picture = pictures::Reef;
    auto add = [&](Element e) { s.Elements.push_back(e); };
    // Nine shapes step right by 780, and their top grows with x, so each sits lower: x = 150 gives
    // top 150 + 55 = 205, and x = 930 gives top 494.
    int x = 150;
    for (ShapeForm form : {ShapeForm::Rectangle, ShapeForm::Circle, ShapeForm::RoundedRectangle})
        for (Hatch hatch : {Hatch::None, Hatch::DiagonalCross, Hatch::DownwardDiagonal}) {
            Element e = MakeElement("Shape", ElementKind::Shape, x, 150 + 37 * x / 100, 700, 500);
            e.Form = form;
            e.HatchPattern = hatch;
            e.HatchColor = Color{200, 0, 0};
            // Only the unhatched shapes are filled, so each form is drawn both filled and
            // hatch-only.
            e.Filled = hatch == Hatch::None;
            e.FillColor = Color{0, 120, 0};
            e.BorderWidth = 1 + x % 3;
            e.BorderColor = Color{255, 255, 0};
            add(e);
            x += 780;
        }
    // Lines alternate down and up from y = 3400, solid and dotted, 1 to 4 wide: i = 0 runs from
    // (300, 3400) to (1200, 4087), and i = 1 from (1800, 3400) to (2600, 2687).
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
    // One box for each Value 0, 1 and 2, so every look of a check box is drawn.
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
    // No caption, so HasText is false and this opaque bordered label is compared rather than
    // masked.
    Element label = MakeElement("Label", ElementKind::Label, 3000, 4200, 900, 300);
    label.Opaque = true;
    label.Border = true;
    label.BackColor = Color{255, 0, 0};
    add(label);
    return s;
}

TEST(FramePainterTest, DrawsWhatTheDesktopDrawsOutsideTheText) {
    DummyVideo video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    HeadlessPlatform platform;
    Program program(platform);
    program.Start();
    Game& game = program.game;
    Screen sampler = Sampler();
    TextRaster text;
    // Both scales run over each game screen and the sampler, so pixel-doubling differences show as
    // well.
    for (int scale : {1, 2}) {
        for (Screen* screen :
             {static_cast<Screen*>(&game.UnivTS()), static_cast<Screen*>(&game.Options()),
              static_cast<Screen*>(&game.PlayFld()), &sampler}) {
            SCOPED_TRACE(screen->Name + " at scale " + std::to_string(scale));
            const PixelScale px{scale};
            const int w = px.Span(0, screen->ClientWidth), h = px.Span(0, screen->ClientHeight);
            Canvas desktop(w, h, scale, DecodePicture);
            ASSERT_TRUE(desktop.Ready());
            desktop.Paint(*screen);
            FramePainter frame(px, text);
            frame.Paint(*screen);
            ASSERT_EQ(frame.Width(), w);
            ASSERT_EQ(frame.Height(), h);

            // Text boxes are left out: the two font rasterisers shade letters differently.
            std::vector<bool> inText(static_cast<std::size_t>(w) * h, false);
            for (const Element& e : screen->Elements) {
                if (!e.Visible || !HasText(e)) continue;
                // The mask is clamped to the frame, so an element reaching past an edge never
                // writes outside inText.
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
                    if (desktop.At(x, y) == FrameAt(frame, x, y)) continue;
                    // Only the first differing pixel is recorded for the message; the count still
                    // includes them all.
                    if (differing++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            // Requires at least a third of the frame to be compared, so the text mask cannot hide
            // most of a screen.
            EXPECT_GT(compared, w * h / 3);
            EXPECT_EQ(differing, 0) << "first at " << first;
        }
    }
}

// Needs no video device: only FramePainter draws here.
TEST(FramePainterTest, EveryCaptionPutsTextInItsBox) {
    HeadlessPlatform platform;
    Program program(platform);
    program.Start();
    Game& game = program.game;
    TextRaster text;
    for (Screen* screen :
         {static_cast<Screen*>(&game.UnivTS()), static_cast<Screen*>(&game.Options()),
          static_cast<Screen*>(&game.PlayFld())}) {
        SCOPED_TRACE(screen->Name);
        const PixelScale px{2};
        FramePainter frame(px, text);
        frame.Paint(*screen);
        // Keeps a copy of the painted frame, because the repaints below overwrite frame's pixels.
        const std::vector<std::uint8_t> with(frame.Pixels(),
                                             frame.Pixels() + frame.Width() * frame.Height() * 4);
        for (Element& e : screen->Elements) {
            if (!e.Visible || !HasText(e)) continue;
            const std::string caption = e.Caption;
            // Repaints with just this caption removed and restores it at once, so later elements
            // are tested against a frame that still has this text.
            e.Caption.clear();
            frame.Paint(*screen);
            e.Caption = caption;
            int changed = 0;
            for (int y = std::max(px.Px(e.Top), 0);
                 y < std::min(px.Px(e.Top + e.Height), frame.Height()); ++y)
                for (int x = std::max(px.Px(e.Left), 0);
                     x < std::min(px.Px(e.Left + e.Width), frame.Width()); ++x) {
                    const std::size_t at = (static_cast<std::size_t>(y) * frame.Width() + x) * 4;
                    // A pixel counts as changed when its red, green or blue byte differs; the
                    // fourth byte is ignored.
                    changed += with[at] != frame.Pixels()[at] ||
                               with[at + 1] != frame.Pixels()[at + 1] ||
                               with[at + 2] != frame.Pixels()[at + 2];
                }
            // More than four changed pixels inside the box means the caption drew visible text
            // there.
            EXPECT_GT(changed, 4) << e.Name << " \"" << caption << "\"";
        }
    }
}

}  // namespace
}  // namespace drownlight::testing
