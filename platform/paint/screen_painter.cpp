#include "platform/paint/screen_painter.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/paint/form_span.hpp"

namespace drownlight {

namespace {

// The fixed looks of the desktop's own controls.
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kShadow{128, 128, 128};
constexpr Color kDarkShadow{64, 64, 64};

// Hatch lines repeat every 8 game pixels, as the desktop's hatch brushes do.
constexpr int kHatchPeriod = 8;
// Dotted lines: 3 game pixels drawn, 3 left out.
constexpr int kDotRun = 3;
// A check box's square, in game pixels, and the gap before its caption.
constexpr int kCheckSquare = 13;
constexpr int kCheckGap = 4;
// A background picture that cannot be had still takes the size of one.
constexpr int kBackgroundWidth = 500, kBackgroundHeight = 375;

bool IsControl(const ElementLook& e) {
    return e.Kind == ElementKind::Button || e.Kind == ElementKind::CheckBox;
}

// Twips to game pixels, rounded down (also below zero).
int GamePixel(int twips) {
    return twips >= 0 ? twips / kTwipsPerGamePixel
                      : (twips - kTwipsPerGamePixel + 1) / kTwipsPerGamePixel;
}

// Joins boxes whose union costs little more to draw than they do apart, so that a sprite's old
// and new places, or neighbours in a row, are drawn once. Overlaps left over are harmless: each
// area is drawn whole.
void MergeBoxes(std::vector<PixelBox>& boxes, long long slack) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                const PixelBox both = Union(boxes[i], boxes[j]);
                if (both.Area() <= boxes[i].Area() + boxes[j].Area() + slack) {
                    boxes[i] = both;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
}

}  // namespace

ScreenPainter::ScreenPainter(PixelScale scale, TextRaster& text, PictureSource pictures)
    : scale_(scale), text_(text), source_(pictures) {}

const std::vector<PixelBox>& ScreenPainter::Paint(const Screen& screen, const PixelTarget& target) {
    changed_.clear();
    ++paints_;
    if (!(target.order == order_)) {
        // Pictures are held in the target's own order: made again for another.
        order_ = target.order;
        pictures_.clear();
        valid_ = false;
    }
    out_.SetTarget(target);
    const int count = static_cast<int>(screen.Elements.size());
    if (texts_.size() < screen.Elements.size()) texts_.resize(screen.Elements.size());
    const PixelBox whole =
        Intersect({0, 0, scale_.Span(0, screen.ClientWidth), scale_.Span(0, screen.ClientHeight)},
                  target.Whole());
    const bool all = !valid_ || drawn_.size() != screen.Elements.size() ||
                     !(drawnBack_ == screen.BackColor) || drawnPicture_ != screen.Picture ||
                     !(drawnWhole_ == whole);
    if (screen.Picture != 0) Picture(screen.Picture);

    // The boxes that changed: where each changed element was, and where it is now.
    std::vector<PixelBox> boxes;
    for (int i = 0; i < count; ++i) {
        const Element& e = screen.at(i);
        if (e.Visible && e.Picture != 0 &&
            (e.Kind == ElementKind::Sprite || e.Kind == ElementKind::Picture)) {
            if (auto found = pictures_.find(e.Picture); found != pictures_.end())
                found->second.used = paints_;
        }
        if (all) continue;
        ElementLook& before = drawn_[static_cast<std::size_t>(i)];
        if (before == e) continue;
        for (const ElementLook* look :
             {static_cast<const ElementLook*>(&before), static_cast<const ElementLook*>(&e)}) {
            const PixelBox box = look->Visible ? Intersect(Bounds(*look), whole) : PixelBox{};
            if (!box.Empty()) boxes.push_back(box);
        }
        before = e;
    }
    if (all) {
        drawn_.assign(screen.Elements.begin(), screen.Elements.end());
        drawnBack_ = screen.BackColor;
        drawnPicture_ = screen.Picture;
        drawnWhole_ = whole;
        valid_ = true;
    }

    std::vector<PixelBox> areas;
    if (all) {
        if (!whole.Empty()) areas.push_back(whole);
    } else if (!boxes.empty()) {
        // Changes over much of the screen: all of it, once.
        MergeBoxes(boxes, PixelBox{0, 0, scale_.Game(16), scale_.Game(16)}.Area());
        long long covered = 0;
        for (const PixelBox& b : boxes) covered += b.Area();
        if (covered * 2 > whole.Area())
            areas.push_back(whole);
        else
            areas = std::move(boxes);
    }
    for (const PixelBox& area : areas) Redraw(screen, area);

    // Pictures nothing shown uses any more are let go; they are made again if needed.
    std::erase_if(pictures_, [&](const auto& entry) { return entry.second.used != paints_; });
    changed_ = std::move(areas);
    return changed_;
}

void ScreenPainter::Redraw(const Screen& screen, const PixelBox& area) {
    out_.SetClip(area);
    if (screen.Picture != 0) {
        // The background picture from the corner; its colour only where the picture is not
        // opaque or does not reach.
        const NativePicture& picture = Picture(screen.Picture);
        const int w = picture.Missing() ? kBackgroundWidth : picture.width;
        const int h = picture.Missing() ? kBackgroundHeight : picture.height;
        const PixelBox box{0, 0, scale_.Game(w), scale_.Game(h)};
        if (!picture.Missing() && !picture.Opaque()) {
            out_.Fill(area, screen.BackColor);
        } else {
            const int right = area.x + area.w, bottom = area.y + area.h;
            const int x = std::max(area.x, box.w), y = std::max(area.y, box.h);
            out_.Fill(PixelBox{x, area.y, right - x, area.h}, screen.BackColor);
            out_.Fill(PixelBox{area.x, y, area.w, bottom - y}, screen.BackColor);
        }
        DrawPicture(screen.Picture, box);
    } else {
        out_.Fill(area, screen.BackColor);
    }

    // Back to front; the desktop's own controls lie above everything else.
    const int count = static_cast<int>(screen.Elements.size());
    for (bool controls : {false, true})
        for (int i = 0; i < count; ++i) {
            const Element& e = screen.at(i);
            if (!e.Visible || IsControl(e) != controls) continue;
            if (!Intersect(Bounds(e), area).Empty()) DrawElement(e, i);
        }
}

PixelBox ScreenPainter::Box(const ElementLook& e) const {
    return PixelBox{scale_.Px(e.Left), scale_.Px(e.Top), scale_.Span(e.Left, e.Width),
                    scale_.Span(e.Top, e.Height)};
}

PixelBox ScreenPainter::CheckMark(const PixelBox& box) const {
    const int square = scale_.Game(kCheckSquare);
    return PixelBox{box.x + scale_.Game(1), box.y + (box.h - square) / 2, square, square};
}

PixelBox ScreenPainter::CaptionBox(const Element& e) const {
    const PixelBox box = Box(e);
    if (e.Kind == ElementKind::CheckBox) {
        const PixelBox mark = CheckMark(box);
        const int left = mark.x + mark.w + scale_.Game(kCheckGap);
        return PixelBox{left, box.y, box.x + box.w - left, box.h};
    }
    const int u = scale_.scale;  // a button's face, inside its raised edge
    return PixelBox{box.x + 2 * u, box.y + 2 * u, box.w - 4 * u, box.h - 4 * u};
}

PixelBox ScreenPainter::Bounds(const ElementLook& e) {
    switch (e.Kind) {
        case ElementKind::Sprite:
            if (e.Picture == 0) return {};
            return PixelBox{scale_.Px(e.Left), scale_.Px(e.Top), scale_.Span(e.Left, 480),
                            scale_.Span(e.Top, 480)};
        case ElementKind::Picture: {
            if (e.Picture == 0) return {};
            PixelBox box = Box(e);
            if (!e.Stretch) {
                const PixelBox size = PictureSize(e.Picture);
                if (size.w > 0) {
                    box.w = scale_.Game(size.w);
                    box.h = scale_.Game(size.h);
                }
            }
            return box;
        }
        case ElementKind::Line: {
            // The squares drawn at each end, and everything between.
            const int width = std::max(e.BorderWidth, 1);
            const int back = scale_.Game((width - 1) / 2);
            const int x0 = std::min(GamePixel(e.Left), GamePixel(e.X2)),
                      x1 = std::max(GamePixel(e.Left), GamePixel(e.X2));
            const int y0 = std::min(GamePixel(e.Top), GamePixel(e.Y2)),
                      y1 = std::max(GamePixel(e.Top), GamePixel(e.Y2));
            return PixelBox{scale_.Game(x0) - back, scale_.Game(y0) - back,
                            scale_.Game(x1 - x0 + width), scale_.Game(y1 - y0 + width)};
        }
        case ElementKind::CheckBox: {
            // The square is centred on the box's height and may stand out of a low box.
            const PixelBox box = Box(e);
            return box.Empty() ? box : Union(box, CheckMark(box));
        }
        default:
            return Box(e);
    }
}

void ScreenPainter::DrawElement(const Element& e, int index) {
    switch (e.Kind) {
        case ElementKind::Sprite:
        case ElementKind::Picture:
            // A sprite or picture without a picture shows nothing.
            if (e.Picture != 0) DrawPicture(e.Picture, Bounds(e));
            break;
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

std::size_t ScreenPainter::PictureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [number, held] : pictures_)
        bytes += held.picture.pixels.size() * sizeof(std::uint32_t) + held.picture.alpha.size();
    return bytes;
}

const NativePicture& ScreenPainter::Picture(int number) {
    auto found = pictures_.find(number);
    if (found == pictures_.end())
        found = pictures_.emplace(number, HeldPicture{MakeNativePicture(source_(number), order_)})
                    .first;
    found->second.used = paints_;
    return found->second.picture;
}

PixelBox ScreenPainter::PictureSize(int number) {
    if (auto found = pictureSizes_.find(number); found != pictureSizes_.end()) return found->second;
    const NativePicture& picture = Picture(number);
    return pictureSizes_[number] = PixelBox{0, 0, picture.width, picture.height};
}

void ScreenPainter::DrawPicture(int number, const PixelBox& box) {
    const NativePicture& picture = Picture(number);
    if (picture.Missing())
        out_.Fill(box, kMissing);
    else
        out_.Picture(picture, box);
}

const TextMask& ScreenPainter::Text(int index, const TextLook& look) {
    if (static_cast<std::size_t>(index) >= texts_.size())
        texts_.resize(static_cast<std::size_t>(index) + 1);
    HeldText& held = texts_[static_cast<std::size_t>(index)];
    if (!held.made || !(held.look == look)) {
        // A failure is kept too: the same caption is not tried again every frame.
        held.look = look;
        held.made = true;
        held.mask = look.caption.empty() ? TextMask{}
                                         : text_.Render(look.caption, look.font, scale_.scale,
                                                        look.wrapWidth, look.align);
    }
    return held.mask;
}

void ScreenPainter::DrawText(int index, const TextLook& look, Color color, const PixelBox& box,
                             bool centreVertically) {
    if (index < 0 || box.Empty()) return;
    const TextMask& mask = Text(index, look);
    if (mask.Empty()) return;
    int x = box.x;
    if (look.align == Align::Center) x = box.x + (box.w - mask.width) / 2;
    if (look.align == Align::Right) x = box.x + box.w - mask.width;
    const int y = centreVertically ? box.y + (box.h - mask.height) / 2 : box.y;
    out_.Text(mask, x, y, color, box);
}

void ScreenPainter::DrawLabel(const Element& e, int index) {
    PixelBox box = Box(e);
    if (box.Empty()) return;
    if (e.Opaque) out_.Fill(box, e.BackColor);
    if (e.Border) {
        const int t = scale_.Game(1);
        out_.Frame(box, kBlack, t);
        box = PixelBox{box.x + t, box.y + t, box.w - 2 * t, box.h - 2 * t};
    }
    const TextLook look{e.Caption, e.TextFont, e.WordWrap ? std::max(box.w, 1) : 0, e.Alignment};
    DrawText(index, look, e.ForeColor, box, false);
}

void ScreenPainter::DrawShape(const Element& e) {
    const PixelBox box = Box(e);
    if (box.Empty()) return;
    const int border = std::max(scale_.Game(e.BorderWidth), 0);
    const int unit = scale_.scale;
    for (int row = 0; row < box.h; ++row) {
        int ox0 = 0, ox1 = 0, ix0 = 0, ix1 = 0;
        if (!FormSpan(e.Form, box.w, box.h, 0, row, ox0, ox1)) continue;
        const bool inner = FormSpan(e.Form, box.w, box.h, border, row, ix0, ix1);
        const int y = box.y + row;
        if (!inner) {
            if (border > 0) out_.Fill(PixelBox{box.x + ox0, y, ox1 - ox0, 1}, e.BorderColor);
            continue;
        }
        if (e.Filled) out_.Fill(PixelBox{box.x + ix0, y, ix1 - ix0, 1}, e.FillColor);
        if (e.HatchPattern != Hatch::None) {
            // Hatch lines in game pixels of the window, so the pattern stays put as the shape
            // moves, as a brush's pattern does.
            const int x0 = box.x + ix0, x1 = box.x + ix1;
            const int gy = y >= 0 ? y / unit : (y - unit + 1) / unit;
            auto hatchColumns = [&](int phase) {
                // Game columns gx with gx = phase (mod period) that touch [x0, x1).
                const int g0 = x0 >= 0 ? x0 / unit : (x0 - unit + 1) / unit;
                int gx = g0 + (((phase - g0) % kHatchPeriod) + kHatchPeriod) % kHatchPeriod;
                for (; gx * unit < x1; gx += kHatchPeriod) {
                    const int a = std::max(gx * unit, x0), b = std::min(gx * unit + unit, x1);
                    out_.Fill(PixelBox{a, y, b - a, 1}, e.HatchColor);
                }
            };
            hatchColumns(gy);  // downward diagonal: top left to bottom right
            if (e.HatchPattern == Hatch::DiagonalCross) hatchColumns(-gy);
        }
        if (border > 0) {
            out_.Fill(PixelBox{box.x + ox0, y, ix0 - ox0, 1}, e.BorderColor);
            out_.Fill(PixelBox{box.x + ix1, y, ox1 - ix1, 1}, e.BorderColor);
        }
    }
}

void ScreenPainter::DrawLine(const Element& e) {
    // Walk the line in game pixels; each is a square of the line's width.
    int x = GamePixel(e.Left), y = GamePixel(e.Top);
    const int x2 = GamePixel(e.X2), y2 = GamePixel(e.Y2);
    const int dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
    const int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
    const int width = std::max(e.BorderWidth, 1);
    const int size = scale_.Game(width);
    const int back = scale_.Game((width - 1) / 2);
    int err = dx + dy;
    for (int step = 0;; ++step) {
        if (e.Style == LineStyle::Solid || (step / kDotRun) % 2 == 0)
            out_.Fill(PixelBox{scale_.Game(x) - back, scale_.Game(y) - back, size, size},
                      e.BorderColor);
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

void ScreenPainter::DrawCheckBox(const Element& e, int index) {
    const PixelBox box = Box(e);
    if (box.Empty()) return;
    out_.Fill(box, e.BackColor);
    const PixelBox mark = CheckMark(box);
    out_.Fill(mark, kWhite);
    out_.Frame(mark, kShadow, scale_.Game(1));
    if (e.Value != 0) {
        // The tick: a short stroke down and a long one up, three game pixels thick.
        const int u = scale_.scale;
        for (int i = 0; i < 7; ++i) {
            const int gx = 3 + i;
            const int gy = i < 3 ? 5 + i : 7 - (i - 2);
            out_.Fill(PixelBox{mark.x + gx * u, mark.y + gy * u, u, 3 * u},
                      e.Value == 1 ? kBlack : kShadow);
        }
    }
    DrawText(index, TextLook{e.Caption, e.TextFont, 0, Align::Left}, e.ForeColor, CaptionBox(e),
             true);
    DrawFocus(e);
}

void ScreenPainter::DrawButton(const Element& e, int index) {
    const PixelBox box = Box(e);
    if (box.Empty()) return;
    const int u = scale_.scale;
    out_.Fill(box, e.BackColor);
    // Raised: light along the top and left, shadow along the bottom and right.
    out_.Fill(PixelBox{box.x, box.y, box.w, u}, kWhite);
    out_.Fill(PixelBox{box.x, box.y, u, box.h}, kWhite);
    out_.Fill(PixelBox{box.x, box.y + box.h - u, box.w, u}, kDarkShadow);
    out_.Fill(PixelBox{box.x + box.w - u, box.y, u, box.h}, kDarkShadow);
    out_.Fill(PixelBox{box.x + u, box.y + box.h - 2 * u, box.w - 2 * u, u}, kShadow);
    out_.Fill(PixelBox{box.x + box.w - 2 * u, box.y + u, u, box.h - 2 * u}, kShadow);
    DrawText(index, TextLook{e.Caption, e.TextFont, 0, Align::Center}, e.ForeColor, CaptionBox(e),
             true);
    DrawFocus(e);
}

void ScreenPainter::DrawFocus(const Element& e) {
    if (!e.Focused) return;
    PixelBox ring = CaptionBox(e);
    const int u = scale_.scale;
    if (e.Kind == ElementKind::CheckBox) {
        // From half way into the gap after the square.
        const int gap = scale_.Game(kCheckGap / 2);
        ring = PixelBox{ring.x - gap, ring.y, ring.w + gap, ring.h};
    } else {
        ring = PixelBox{ring.x + u, ring.y + u, ring.w - 2 * u, ring.h - 2 * u};  // inside the face
    }
    // In the caption's colour, which stands out from the control's own.
    out_.DottedFrame(ring, e.ForeColor, u);
}

}  // namespace drownlight
