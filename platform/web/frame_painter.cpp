/*
 * Paints a screen in software into a buffer of packed 32-bit pixels. Paint sizes and clears that
 * buffer, draws the background picture, and then draws each visible element through DrawElement.
 * It draws plain elements first and then buttons and check boxes, so controls always lie on top.
 * Each element kind has its own routine, built on Box, Fill, Frame, DrawPicture and DrawText.
 * Decoded pictures are cached by number, and rendered text masks are cached by element index and
 * rebuilt only when their look changes.
 */
#include "platform/web/frame_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/sdl/form_span.hpp"

namespace drownlight {

namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kShadow{128, 128, 128};
constexpr Color kDarkShadow{64, 64, 64};
constexpr int kHatchPeriod = 8;
constexpr int kDotRun = 3;
constexpr int kCheckSquare = 13;
constexpr int kCheckGap = 4;

// Packs red into the low byte, then green and blue, with alpha fully opaque in the high byte, so
// on a little-endian machine the bytes in memory read R, G, B, A.
std::uint32_t Pack(Color c) {
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b) << 16 | 0xFF000000u;
}

// Blends one channel of `under` toward `over` by alpha/255, rounding to nearest; for example,
// under 0, over 255 and alpha 128 gives (255*128+127)/255 = 128.
std::uint8_t Mix(std::uint32_t under, std::uint8_t over, int shift, int alpha) {
    const int u = static_cast<int>((under >> shift) & 0xFF);
    return static_cast<std::uint8_t>(u + ((over - u) * alpha + 127) / 255);
}

}  // namespace

// Compares the text and every font field one by one, plus colour, wrap width and alignment, so
// that any change forces the text to be rendered again.
bool FramePainter::TextLook::operator==(const TextLook& o) const {
    return caption == o.caption && font.face == o.font.face && font.points == o.font.points &&
           font.bold == o.font.bold && font.italic == o.font.italic &&
           font.underline == o.font.underline && color == o.color && wrapWidth == o.wrapWidth &&
           align == o.align;
}

FramePainter::FramePainter(PixelScale scale, TextRaster& text, PictureSource pictures)
    : scale_(scale), text_(text), pictures_(pictures) {}

void FramePainter::Paint(const Screen& screen) {
    // Each side is at least one pixel, so the buffer is never empty.
    const int w = std::max(scale_.Span(0, screen.ClientWidth), 1);
    const int h = std::max(scale_.Span(0, screen.ClientHeight), 1);
    // The buffer is reallocated only when the size changes; otherwise it is reused from frame to
    // frame.
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        pixels_.assign(static_cast<std::size_t>(w) * h, 0);
    }
    // Fill clips to this rectangle, so here it covers the whole frame.
    clip_ = Rect{0, 0, width_, height_};
    std::fill(pixels_.begin(), pixels_.end(), Pack(screen.BackColor));
    if (screen.Picture != 0) {
        const PictureData& p = pictureCache_.count(screen.Picture)
                                   ? pictureCache_[screen.Picture]
                                   : (pictureCache_[screen.Picture] = pictures_(screen.Picture));
        // A picture that loaded without a width is drawn at 500 by 375 pixels; DrawPicture then
        // fills that box with kMissing.
        const int pw = p.width > 0 ? p.width : 500, ph = p.width > 0 ? p.height : 375;
        DrawPicture(screen.Picture, Rect{0, 0, scale_.Game(pw), scale_.Game(ph)});
    }
    // Keeps one text cache slot per element, so that DrawText can index by element position.
    if (texts_.size() < screen.Elements.size()) texts_.resize(screen.Elements.size());
    const int count = static_cast<int>(screen.Elements.size());
    auto control = [](const Element& e) {
        return e.Kind == ElementKind::Button || e.Kind == ElementKind::CheckBox;
    };
    // First pass: every visible element except buttons and check boxes, in list order, so later
    // elements cover earlier ones.
    for (int i = 0; i < count; ++i)
        if (screen.at(i).Visible && !control(screen.at(i))) DrawElement(screen.at(i), i);
    // Second pass: buttons and check boxes, painted over everything drawn in the first pass.
    for (int i = 0; i < count; ++i)
        if (screen.at(i).Visible && control(screen.at(i))) DrawElement(screen.at(i), i);
}

void FramePainter::DrawElement(const Element& e, int index) {
    switch (e.Kind) {
        case ElementKind::Sprite:
            // A sprite's box is always 480 by 480, in the same units as an element's Width and
            // Height, whatever the element's own size.
            if (e.Picture != 0)
                DrawPicture(e.Picture, Rect{scale_.Px(e.Left), scale_.Px(e.Top),
                                            scale_.Span(e.Left, 480), scale_.Span(e.Top, 480)});
            break;
        case ElementKind::Picture: {
            if (e.Picture == 0) break;
            Rect box = Box(e);
            // An unstretched picture takes the picture's own size; when the picture has no width,
            // the element's box is kept.
            if (!e.Stretch) {
                auto found = pictureCache_.find(e.Picture);
                if (found == pictureCache_.end())
                    found = pictureCache_.emplace(e.Picture, pictures_(e.Picture)).first;
                if (found->second.width > 0) {
                    box.w = scale_.Game(found->second.width);
                    box.h = scale_.Game(found->second.height);
                }
            }
            DrawPicture(e.Picture, box);
            break;
        }
        case ElementKind::Label:
            DrawLabel(e, index);
            break;
        case ElementKind::Shape:
            DrawShape(e);
            break;
        case ElementKind::Line:
            DrawLine(e);
            break;
        case ElementKind::CheckBox:
            DrawCheckBox(e, index);
            break;
        case ElementKind::Button:
            DrawButton(e, index);
            break;
    }
}

// Converts the element's position and size into frame pixels through the scale.
FramePainter::Rect FramePainter::Box(const Element& e) const {
    return Rect{scale_.Px(e.Left), scale_.Px(e.Top), scale_.Span(e.Left, e.Width),
                scale_.Span(e.Top, e.Height)};
}

void FramePainter::Fill(Rect r, Color color) {
    // The rectangle is intersected with clip_; a rectangle with no overlap, or with zero or
    // negative size, draws nothing.
    const int x0 = std::max(r.x, clip_.x), y0 = std::max(r.y, clip_.y);
    const int x1 = std::min(r.x + r.w, clip_.x + clip_.w);
    const int y1 = std::min(r.y + r.h, clip_.y + clip_.h);
    if (x1 <= x0 || y1 <= y0) return;
    const std::uint32_t packed = Pack(color);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = &pixels_[static_cast<std::size_t>(y) * width_];
        std::fill(row + x0, row + x1, packed);
    }
}

// Draws the top and bottom bands at full width, and the side bands only between them, so no pixel
// is drawn twice.
void FramePainter::Frame(const Rect& r, Color color, int t) {
    Fill(Rect{r.x, r.y, r.w, t}, color);
    Fill(Rect{r.x, r.y + r.h - t, r.w, t}, color);
    Fill(Rect{r.x, r.y + t, t, r.h - 2 * t}, color);
    Fill(Rect{r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

void FramePainter::DrawPicture(int number, const Rect& box) {
    auto found = pictureCache_.find(number);
    if (found == pictureCache_.end())
        found = pictureCache_.emplace(number, pictures_(number)).first;
    const PictureData& p = found->second;
    // Missing or short pixel data fills the whole box with kMissing instead.
    if (p.width <= 0 || p.height <= 0 ||
        p.rgba.size() < static_cast<std::size_t>(p.width) * p.height * 4) {
        Fill(box, kMissing);
        return;
    }
    if (box.w <= 0 || box.h <= 0) return;
    // The nearest pixel of the picture for each pixel of the box; the mask is the alpha channel.
    const int x0 = std::max(box.x, 0), x1 = std::min(box.x + box.w, width_);
    const int y0 = std::max(box.y, 0), y1 = std::min(box.y + box.h, height_);
    if (x1 <= x0 || y1 <= y0) return;
    // The source pixel under each pixel's top left corner, (x * width / box width), as the
    // desktop enlarges its pictures: the box's first pixels take the picture's first, so a
    // picture one pixel wider than its art repeats its left column.
    std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
    // For example, with a box 10 pixels wide and a picture 5 wide, box column 3 takes picture
    // column 3*5/10 = 1. The product is taken in long long so that large boxes cannot overflow it.
    for (int x = x0; x < x1; ++x)
        columns[static_cast<std::size_t>(x - x0)] =
            static_cast<int>(static_cast<long long>(x - box.x) * p.width / box.w);
    const std::uint8_t* rgba = p.rgba.data();
    for (int y = y0; y < y1; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y - box.y) * p.height / box.h);
        const std::uint8_t* source = rgba + static_cast<std::size_t>(sy) * p.width * 4;
        std::uint32_t* row = &pixels_[static_cast<std::size_t>(y) * width_];
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* s = source + columns[static_cast<std::size_t>(x - x0)] * 4;
            // Fully transparent pixels are skipped. Any other alpha is written as fully opaque, so
            // the alpha channel acts as an on/off mask.
            if (s[3] == 0) continue;
            row[x] = static_cast<std::uint32_t>(s[0]) | static_cast<std::uint32_t>(s[1]) << 8 |
                     static_cast<std::uint32_t>(s[2]) << 16 | 0xFF000000u;
        }
    }
}

void FramePainter::DrawText(int index, const TextLook& look, const Rect& box,
                            bool centreVertically) {
    if (index < 0 || box.w <= 0 || box.h <= 0) return;
    // Grows the cache when an index lies beyond the slots that Paint made.
    if (static_cast<std::size_t>(index) >= texts_.size())
        texts_.resize(static_cast<std::size_t>(index) + 1);
    CachedText& cached = texts_[static_cast<std::size_t>(index)];
    // The mask is rendered again only on first use of the slot or when the look differs from the
    // one cached.
    if (!cached.made || !(cached.look == look)) {
        cached.look = look;
        cached.made = true;
        cached.mask =
            text_.Render(look.caption, look.font, scale_.scale, look.wrapWidth, look.align);
    }
    const TextMask& m = cached.mask;
    if (m.width <= 0 || m.height <= 0) return;
    int x = box.x;
    // For example, a box 100 wide with a mask 40 wide puts the text 30 pixels in from the box's
    // left edge; right alignment would put it 60 in.
    if (look.align == Align::Center) x = box.x + (box.w - m.width) / 2;
    if (look.align == Align::Right) x = box.x + box.w - m.width;
    const int y = centreVertically ? box.y + (box.h - m.height) / 2 : box.y;
    // The drawn area is the overlap of the box, the mask and the frame, so text never spills out
    // of its box.
    const int cx0 = std::max({box.x, x, 0}), cx1 = std::min({box.x + box.w, x + m.width, width_});
    const int cy0 = std::max({box.y, y, 0}), cy1 = std::min({box.y + box.h, y + m.height, height_});
    for (int py = cy0; py < cy1; ++py) {
        const std::uint8_t* cover = &m.coverage[static_cast<std::size_t>(py - y) * m.width];
        std::uint32_t* row = &pixels_[static_cast<std::size_t>(py) * width_];
        for (int px = cx0; px < cx1; ++px) {
            // Each coverage value is used as that pixel's alpha to blend the text colour over what
            // is already drawn.
            const int a = cover[px - x];
            if (a == 0) continue;
            const std::uint32_t under = row[px];
            row[px] = static_cast<std::uint32_t>(Mix(under, look.color.r, 0, a)) |
                      static_cast<std::uint32_t>(Mix(under, look.color.g, 8, a)) << 8 |
                      static_cast<std::uint32_t>(Mix(under, look.color.b, 16, a)) << 16 |
                      0xFF000000u;
        }
    }
}

void FramePainter::DrawLabel(const Element& e, int index) {
    Rect box = Box(e);
    if (box.w <= 0 || box.h <= 0) return;
    if (e.Opaque) Fill(box, e.BackColor);
    // The border is one game pixel thick, and the text box shrinks inside it.
    if (e.Border) {
        const int t = scale_.Game(1);
        Frame(box, kBlack, t);
        box = Rect{box.x + t, box.y + t, box.w - 2 * t, box.h - 2 * t};
    }
    DrawText(index,
             TextLook{e.Caption, e.TextFont, e.ForeColor, e.WordWrap ? std::max(box.w, 1) : 0,
                      e.Alignment},
             box, false);
}

void FramePainter::DrawShape(const Element& e) {
    const Rect box = Box(e);
    if (box.w <= 0 || box.h <= 0) return;
    const int border = std::max(scale_.Game(e.BorderWidth), 0);
    const int unit = scale_.scale;
    for (int row = 0; row < box.h; ++row) {
        int ox0 = 0, ox1 = 0, ix0 = 0, ix1 = 0;
        // FormSpan gives the row's left and right extent inside the form, inset by the given
        // amount; rows outside the form are skipped.
        if (!FormSpan(e.Form, box.w, box.h, 0, row, ox0, ox1)) continue;
        const bool inner = FormSpan(e.Form, box.w, box.h, border, row, ix0, ix1);
        const int y = box.y + row;
        // A row that lies inside the outer outline but has no inner span is all border.
        if (!inner) {
            if (border > 0) Fill(Rect{box.x + ox0, y, ox1 - ox0, 1}, e.BorderColor);
            continue;
        }
        if (e.Filled) Fill(Rect{box.x + ix0, y, ix1 - ix0, 1}, e.FillColor);
        if (e.HatchPattern != Hatch::None) {
            // Hatch lines in game pixels of the window, so the pattern stays put as the shape
            // moves, as a brush's pattern does.
            const int x0 = box.x + ix0, x1 = box.x + ix1;
            // Rounds down for negative rows too; for example, y = -1 with unit 2 gives (-1-2+1)/2
            // = -1.
            const int gy = y >= 0 ? y / unit : (y - unit + 1) / unit;
            auto hatchColumns = [&](int phase) {
                const int g0 = (x0 >= 0 ? x0 / unit : (x0 - unit + 1) / unit);
                // The first game column at or after g0 that is congruent to phase modulo 8; for
                // example, g0 = 5 and phase 0 give 5+3 = 8.
                int gx = g0 + (((phase - g0) % kHatchPeriod) + kHatchPeriod) % kHatchPeriod;
                for (; gx * unit < x1; gx += kHatchPeriod) {
                    const int a = std::max(gx * unit, x0), b = std::min(gx * unit + unit, x1);
                    if (b > a) Fill(Rect{a, y, b - a, 1}, e.HatchColor);
                }
            };
            // Columns matching the row modulo 8 form one diagonal; DiagonalCross adds the columns
            // matching the negated row, which form the other diagonal.
            hatchColumns(gy);
            if (e.HatchPattern == Hatch::DiagonalCross) hatchColumns(-gy);
        }
        // The border is painted last, on the part of each row that lies between the outer and
        // inner spans.
        if (border > 0) {
            if (ix0 > ox0) Fill(Rect{box.x + ox0, y, ix0 - ox0, 1}, e.BorderColor);
            if (ox1 > ix1) Fill(Rect{box.x + ix1, y, ox1 - ix1, 1}, e.BorderColor);
        }
    }
}

void FramePainter::DrawLine(const Element& e) {
    // Walk the line in game pixels; each is a square of the line's width.
    int x = static_cast<int>(std::floor(e.Left / static_cast<double>(kTwipsPerGamePixel)));
    int y = static_cast<int>(std::floor(e.Top / static_cast<double>(kTwipsPerGamePixel)));
    const int x2 = static_cast<int>(std::floor(e.X2 / static_cast<double>(kTwipsPerGamePixel)));
    const int y2 = static_cast<int>(std::floor(e.Y2 / static_cast<double>(kTwipsPerGamePixel)));
    const int dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
    const int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
    const int width = std::max(e.BorderWidth, 1);
    const int size = scale_.Game(width);
    // Offsets each square so that it centres on the line; a width of 3 gives a back-off of 1 game
    // pixel.
    const int back = scale_.Game((width - 1) / 2);
    // Bresenham's error term, which takes one step per pixel and both x and y on diagonal moves.
    int err = dx + dy;
    for (int step = 0;; ++step) {
        // A dotted line draws three steps and then skips three: steps 0 to 2 are drawn and steps 3
        // to 5 are not.
        if (e.Style == LineStyle::Solid || (step / kDotRun) % 2 == 0)
            Fill(Rect{scale_.Game(x) - back, scale_.Game(y) - back, size, size}, e.BorderColor);
        // The end point is drawn before this test, so both ends of the line are always painted.
        if (x == x2 && y == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void FramePainter::DrawCheckBox(const Element& e, int index) {
    const Rect box = Box(e);
    if (box.w <= 0 || box.h <= 0) return;
    Fill(box, e.BackColor);
    const int square = scale_.Game(kCheckSquare);
    // The square is 13 game pixels, set 1 pixel in from the left and centred vertically in the
    // box.
    const Rect mark{box.x + scale_.Game(1), box.y + (box.h - square) / 2, square, square};
    Fill(mark, kWhite);
    Frame(mark, kShadow, scale_.Game(1));
    if (e.Value != 0) {
        // The tick: a short stroke down and a long one up, three game pixels thick.
        const int u = scale_.scale;
        for (int i = 0; i < 7; ++i) {
            const int gx = 3 + i;
            // The tops run 5, 6, 7, then 6, 5, 4, 3 over game columns 3 to 9.
            const int gy = i < 3 ? 5 + i : 7 - (i - 2);
            // A value of 1 draws the tick in black; any other nonzero value draws it in grey.
            Fill(Rect{mark.x + gx * u, mark.y + gy * u, u, 3 * u}, e.Value == 1 ? kBlack : kShadow);
        }
    }
    // The caption starts 4 game pixels past the square and is centred vertically over the rest of
    // the box.
    const int captionLeft = mark.x + square + scale_.Game(kCheckGap);
    DrawText(index, TextLook{e.Caption, e.TextFont, e.ForeColor, 0, Align::Left},
             Rect{captionLeft, box.y, box.x + box.w - captionLeft, box.h}, true);
}

void FramePainter::DrawButton(const Element& e, int index) {
    const Rect box = Box(e);
    if (box.w <= 0 || box.h <= 0) return;
    const int u = scale_.scale;
    Fill(box, e.BackColor);
    // Raised: light along the top and left, shadow along the bottom and right.
    Fill(Rect{box.x, box.y, box.w, u}, kWhite);
    Fill(Rect{box.x, box.y, u, box.h}, kWhite);
    // The dark bottom and right edges are drawn after the white ones, so they take the bottom-left
    // and top-right corners.
    Fill(Rect{box.x, box.y + box.h - u, box.w, u}, kDarkShadow);
    Fill(Rect{box.x + box.w - u, box.y, u, box.h}, kDarkShadow);
    // An inner grey line one unit inside the dark edges deepens the raised look.
    Fill(Rect{box.x + u, box.y + box.h - 2 * u, box.w - 2 * u, u}, kShadow);
    Fill(Rect{box.x + box.w - 2 * u, box.y + u, u, box.h - 2 * u}, kShadow);
    // The caption sits inside a two-unit inset, clear of the bevel.
    DrawText(index, TextLook{e.Caption, e.TextFont, e.ForeColor, 0, Align::Center},
             Rect{box.x + 2 * u, box.y + 2 * u, box.w - 4 * u, box.h - 4 * u}, true);
}

}  // namespace drownlight
