/*
 * Draws a Screen's elements through an SDL renderer and repaints only what changed since the last
 * Paint. Paint compares each element with the copy kept from the previous paint, collects the old
 * and new bounds of every changed one, merges them and hands each resulting area to Redraw. Redraw
 * lays the background colour and picture, then the elements back to front, with buttons and check
 * boxes in a second pass above the rest. Picture textures are cached by number and stretched size
 * and stamped with the paint counter when used; those a paint leaves unstamped are destroyed at
 * its end. Caption textures are cached per element index and rebuilt only when their TextLook
 * changes, and rects_ is one scratch vector reused by Paint, DrawShape, DrawLine, FocusFrame and
 * the check box tick.
 */
#include "platform/sdl/sdl_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/form_span.hpp"

namespace drownlight {

namespace {

// SameLook and TextLook equality both rest on this comparison, so a font field left out here would
// neither trigger a redraw nor rebuild a cached caption.
bool SameFont(const Font& a, const Font& b) {
    return a.face == b.face && a.points == b.points && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

// The fixed looks of the desktop's own controls.
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
// The two greys shade a button's lower and right edges and frame the check box square; kShadow
// also draws the tick for any Value other than 0 or 1.
constexpr Color kShadow{128, 128, 128};
constexpr Color kDarkShadow{64, 64, 64};

// Hatch lines repeat every 8 game pixels, as the desktop's hatch brushes do.
constexpr int kHatchPeriod = 8;
// Dotted lines: 3 game pixels drawn, 3 left out.
constexpr int kDotRun = 3;
// A check box's square, in game pixels, and the gap before its caption.
constexpr int kCheckSquare = 13;
// The caption starts kCheckGap game pixels after the square, and the focus ring starts half of
// that (2 game pixels) before the caption.
constexpr int kCheckGap = 4;

// Everything about an element that shows, its name and click handler aside.
bool SameLook(const Element& a, const Element& b) {
    // A difference in any field compared here counts as a change, and both the element's old and
    // new bounds are redrawn; leaving the name and click handler out means changing them costs no
    // drawing.
    return a.Kind == b.Kind && a.Left == b.Left && a.Top == b.Top && a.Width == b.Width &&
           a.Height == b.Height && a.X2 == b.X2 && a.Y2 == b.Y2 && a.Visible == b.Visible &&
           a.Picture == b.Picture && a.Stretch == b.Stretch && a.Caption == b.Caption &&
           a.Value == b.Value && a.ForeColor == b.ForeColor && a.BackColor == b.BackColor &&
           a.Opaque == b.Opaque && a.Border == b.Border && SameFont(a.TextFont, b.TextFont) &&
           a.Alignment == b.Alignment && a.WordWrap == b.WordWrap && a.Form == b.Form &&
           a.BorderColor == b.BorderColor && a.BorderWidth == b.BorderWidth && a.Style == b.Style &&
           a.Filled == b.Filled && a.FillColor == b.FillColor && a.HatchPattern == b.HatchPattern &&
           a.HatchColor == b.HatchColor && a.Focused == b.Focused;
}

// Widened to long long so that the product of a large width and height cannot overflow int; an
// empty rectangle gives 0.
long long Area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

// These two kinds are drawn in Redraw's second pass, so they lie above every other element
// whatever their index.
bool IsButtonLike(const Element& e) {
    return e.Kind == ElementKind::Button || e.Kind == ElementKind::CheckBox;
}

// Joins boxes whose union costs little more to draw than they do apart, so that a sprite's old
// and new places, or neighbours in a row, are drawn once. Overlaps left over are harmless: each
// area is drawn whole.
void MergeBoxes(std::vector<SDL_Rect>& boxes, long long slack) {
    // After each merge the scan starts again from the first pair, because the grown box may now
    // also absorb earlier boxes; the loop ends after a full pass with no merge.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                SDL_Rect both;
                SDL_UnionRect(&boxes[i], &boxes[j], &both);
                // Example: boxes 10x10 at x=0 and x=12 on the same row have a union of 22x10 = 220
                // against 100 + 100, so any slack of 20 or more joins them.
                if (Area(both) <= Area(boxes[i]) + Area(boxes[j]) + slack) {
                    boxes[i] = both;
                    // j is always after i, so erasing it leaves boxes[i] in place.
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
}

// Nearest-neighbour enlargement of a picture to w x h pixels of the same format: each target
// row is made once from its source row and copied for the rows that repeat it.
void Enlarge(const SDL_Surface* from, std::uint8_t* to, int pitch, int w, int h) {
    const int bytes = from->format->BytesPerPixel;
    const auto* source = static_cast<const std::uint8_t*>(from->pixels);
    // Nearest source column of each target column, computed in long long so x times the source
    // width cannot overflow; for a source 4 wide and a target 8 wide, columns 0..7 read source
    // pixels 0,0,1,1,2,2,3,3.
    std::vector<int> columns(static_cast<std::size_t>(w));  // byte offset of each source pixel
    for (int x = 0; x < w; ++x)
        columns[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * from->w / w) * bytes;
    // Starting at -1 guarantees that target row 0 is always built from its source row rather than
    // copied.
    int made = -1;  // the source row the last target row came from
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = to + static_cast<std::ptrdiff_t>(y) * pitch;
        // For a source 3 high and a target 6 high, rows 0..5 map to 0,0,1,1,2,2, so rows 1, 3 and
        // 5 are copies of the row above.
        const int sy = static_cast<int>(static_cast<long long>(y) * from->h / h);
        if (sy == made) {
            // Only reached for y > 0, since made is -1 until the first row is built, so row -
            // pitch is the finished previous target row.
            std::memcpy(row, row - pitch, static_cast<std::size_t>(w) * bytes);
            continue;
        }
        made = sy;
        const std::uint8_t* in = source + static_cast<std::ptrdiff_t>(sy) * from->pitch;
        // Four-byte pixels are the common case and get their own loop; memcpy avoids assuming the
        // source bytes are aligned for Uint32 reads.
        if (bytes == 4) {
            auto* out = reinterpret_cast<Uint32*>(row);
            for (int x = 0; x < w; ++x)
                std::memcpy(out + x, in + columns[static_cast<std::size_t>(x)], 4);
        } else {
            for (int x = 0; x < w; ++x)
                std::memcpy(row + static_cast<std::ptrdiff_t>(x) * bytes,
                            in + columns[static_cast<std::size_t>(x)],
                            static_cast<std::size_t>(bytes));
        }
    }
}

}  // namespace

// Decides whether an element's cached caption texture can be reused; any difference makes Text
// rebuild it.
bool ScreenPainter::TextLook::operator==(const TextLook& other) const {
    return caption == other.caption && SameFont(font, other.font) && color == other.color &&
           wrapWidth == other.wrapWidth && align == other.align;
}

// software_ is true only when the renderer's info can be read and carries the software flag; it
// selects magnifying pictures once at load and repainting only changed areas.
ScreenPainter::ScreenPainter(SDL_Renderer* renderer, PixelScale scale, FontCache& fonts,
                             Uint32 format, PictureSource pictures)
    : renderer_(renderer), scale_(scale), fonts_(fonts), format_(format), pictures_(pictures) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Frees the cached picture and caption textures; pictureSizes_ keeps only sizes and owns nothing.
ScreenPainter::~ScreenPainter() {
    for (auto& [number, picture] : pictureTextures_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    for (auto& text : texts_)
        if (text.texture) SDL_DestroyTexture(text.texture);
}

// The returned areas, in window pixels, are what was redrawn; the reference stays valid until the
// next Paint.
const std::vector<SDL_Rect>& ScreenPainter::Paint(const Screen& screen) {
    changed_.clear();
    // Every picture touched during this paint is stamped with this count; the sweep at the end
    // drops those left without it.
    ++paints_;
    const int count = static_cast<int>(screen.Elements.size());
    // texts_ is indexed by element index, so it grows to cover every element.
    if (texts_.size() < screen.Elements.size()) texts_.resize(screen.Elements.size());
    const SDL_Rect whole{0, 0, scale_.Span(0, screen.ClientWidth),
                         scale_.Span(0, screen.ClientHeight)};
    // The whole window is redrawn on the first paint, when the element count changes, or when the
    // background colour, background picture or client size changes.
    const bool all = !valid_ || drawn_.size() != screen.Elements.size() ||
                     !(drawnBack_ == screen.BackColor) || drawnPicture_ != screen.Picture ||
                     !SDL_RectEquals(&drawnWhole_, &whole);
    // Stamped even when nothing is redrawn, so a partial paint does not let the background texture
    // be swept; Picture also loads it if not yet cached.
    if (screen.Picture != 0) Picture(screen.Picture).used = paints_;

    // The boxes that changed: where each changed element was, and where it is now.
    std::vector<SDL_Rect>& boxes = rects_;
    boxes.clear();
    for (int i = 0; i < count; ++i) {
        const Element& e = screen.at(i);
        // Shown sprites and pictures keep their textures alive between full redraws; the key must
        // match the one DrawPicture looks up, the drawn size for a stretched picture and 0 by 0
        // otherwise.
        if (e.Visible && e.Picture != 0 &&
            (e.Kind == ElementKind::Sprite || e.Kind == ElementKind::Picture)) {
            const bool stretch = e.Kind == ElementKind::Picture && e.Stretch;
            const SDL_Rect box = Box(e);
            auto found = pictureTextures_.find(
                PictureKey{e.Picture, stretch ? box.w : 0, stretch ? box.h : 0});
            if (found != pictureTextures_.end()) found->second.used = paints_;
        }
        // A full redraw skips the per-element comparison; the whole element list is copied below
        // instead.
        if (all) continue;
        Element& before = drawn_[static_cast<std::size_t>(i)];
        if (SameLook(before, e)) continue;
        // The old look's box is redrawn to erase it and the new look's to draw it; an invisible
        // look gives an empty box, which the intersection rejects.
        for (const Element* look : {static_cast<const Element*>(&before), &e}) {
            SDL_Rect box = look->Visible ? Bounds(*look) : SDL_Rect{};
            if (SDL_IntersectRect(&box, &whole, &box)) boxes.push_back(box);
        }
        // Stored so that the next Paint compares against what this one drew.
        before = e;
    }
    if (all) {
        drawn_ = screen.Elements;
        drawnBack_ = screen.BackColor;
        drawnPicture_ = screen.Picture;
        drawnWhole_ = whole;
        valid_ = true;
    }

    std::vector<SDL_Rect> areas;
    if (all) {
        areas.push_back(whole);
    } else if (!boxes.empty()) {
        // A target that keeps nothing, or changes over much of the screen: all of it, once.
        MergeBoxes(boxes, Area(SDL_Rect{0, 0, scale_.Game(16), scale_.Game(16)}));
        long long covered = 0;
        for (const SDL_Rect& b : boxes) covered += Area(b);
        // A renderer that is not software gets the whole window whenever anything changed; a
        // software one gets it only when the merged boxes sum to more than half the window, e.g.
        // 160000 of 640x480 = 307200.
        if (!software_ || covered * 2 > Area(whole))
            areas.push_back(whole);
        else
            areas = boxes;
    }
    // The clip is cleared afterwards so drawing done after Paint is not confined to the last area.
    for (const SDL_Rect& area : areas) Redraw(screen, area);
    SDL_RenderSetClipRect(renderer_, nullptr);

    // Pictures nothing shown uses any more are let go; they are made again if needed.
    std::erase_if(pictureTextures_, [&](auto& entry) {
        if (entry.second.used == paints_) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
    // Moved into changed_ so the returned reference outlives this call.
    changed_ = std::move(areas);
    return changed_;
}

// clip_ keeps the area so DrawText can narrow the clip to a control's box and then restore it.
void ScreenPainter::Redraw(const Screen& screen, const SDL_Rect& area) {
    clip_ = area;
    SDL_RenderSetClipRect(renderer_, &clip_);
    if (screen.Picture != 0) {
        // The background picture from the corner; its colour only where the picture is not
        // opaque or does not reach.
        const PictureTexture& picture = Picture(screen.Picture);
        // Without a texture the background box falls back to 500 by 375 game pixels, and
        // DrawPicture fills it with kMissing.
        const int w = picture.texture ? picture.width : 500;
        const int h = picture.texture ? picture.height : 375;
        const SDL_Rect box{0, 0, scale_.Game(w), scale_.Game(h)};
        // A translucent picture has the colour laid under the whole area first; an opaque or
        // missing one only needs the strips right of and below it, e.g. area x 400..700 with box.w
        // 600 fills x 600..700.
        if (picture.texture && !picture.opaque) {
            Fill(area, screen.BackColor);
        } else {
            const int right = area.x + area.w, bottom = area.y + area.h;
            if (right > box.w)
                Fill(SDL_Rect{std::max(area.x, box.w), area.y, right - std::max(area.x, box.w),
                              area.h},
                     screen.BackColor);
            if (bottom > box.h)
                Fill(SDL_Rect{area.x, std::max(area.y, box.h), area.w,
                              bottom - std::max(area.y, box.h)},
                     screen.BackColor);
        }
        DrawPicture(screen.Picture, box, false);
    } else {
        Fill(area, screen.BackColor);
    }

    // Back to front; the desktop's own controls lie above everything else.
    const int count = static_cast<int>(screen.Elements.size());
    // First pass draws everything but buttons and check boxes, second pass draws only those.
    for (bool controls : {false, true})
        for (int i = 0; i < count; ++i) {
            const Element& e = screen.at(i);
            if (!e.Visible || IsButtonLike(e) != controls) continue;
            const SDL_Rect bounds = Bounds(e);
            // Elements that miss the area are skipped; anything they would draw there falls
            // outside the clip anyway.
            if (SDL_HasIntersection(&bounds, &area)) DrawElement(e, i);
        }
}

// The window area an element may paint, used both to mark changed boxes and to skip elements in
// Redraw; anything DrawElement draws outside it would be left behind on a later partial repaint.
SDL_Rect ScreenPainter::Bounds(const Element& e) {
    switch (e.Kind) {
        case ElementKind::Sprite:
            if (e.Picture == 0) return {};
            // A sprite ignores Width and Height; its box spans a fixed 480 from its position in
            // each direction.
            return SDL_Rect{scale_.Px(e.Left), scale_.Px(e.Top), scale_.Span(e.Left, 480),
                            scale_.Span(e.Top, 480)};
        case ElementKind::Picture: {
            if (e.Picture == 0) return {};
            SDL_Rect box = Box(e);
            // An unstretched picture takes its image's own size in game pixels; a size of 0 (no
            // image) keeps the element's box.
            if (!e.Stretch) {
                const SDL_Point size = PictureSize(e.Picture);
                if (size.x > 0) {
                    box.w = scale_.Game(size.x);
                    box.h = scale_.Game(size.y);
                }
            }
            return box;
        }
        case ElementKind::Line: {
            // The squares drawn at each end, and everything between.
            auto game = [](int twips) {
                // Rounds toward minus infinity so negative positions stay consistent: -1 twip
                // gives game pixel -1, not 0.
                return twips >= 0 ? twips / kTwipsPerGamePixel
                                  : (twips - kTwipsPerGamePixel + 1) / kTwipsPerGamePixel;
            };
            // Matches DrawLine's squares: with width 3, back is one game pixel, so the box runs
            // from one before the smaller end to two after the larger, x1 - x0 + 3 game pixels
            // wide.
            const int width = std::max(e.BorderWidth, 1);
            const int back = scale_.Game((width - 1) / 2);
            const int x0 = std::min(game(e.Left), game(e.X2)),
                      x1 = std::max(game(e.Left), game(e.X2));
            const int y0 = std::min(game(e.Top), game(e.Y2)),
                      y1 = std::max(game(e.Top), game(e.Y2));
            return SDL_Rect{scale_.Game(x0) - back, scale_.Game(y0) - back,
                            scale_.Game(x1 - x0 + width), scale_.Game(y1 - y0 + width)};
        }
        case ElementKind::CheckBox: {
            // The square is centred on the box's height and may stand out of a low box.
            SDL_Rect box = Box(e);
            const int square = scale_.Game(kCheckSquare);
            const SDL_Rect mark{box.x + scale_.Game(1), box.y + (box.h - square) / 2, square,
                                square};
            // An empty box stays empty, matching DrawCheckBox, which draws nothing for it.
            if (box.w > 0 && box.h > 0) SDL_UnionRect(&box, &mark, &box);
            return box;
        }
        default:
            return Box(e);
    }
}

// index is the element's position in the screen and keys its cached caption texture.
void ScreenPainter::DrawElement(const Element& e, int index) {
    switch (e.Kind) {
        case ElementKind::Sprite:
            // A sprite without a picture shows nothing.
            if (e.Picture != 0) DrawPicture(e.Picture, Bounds(e), false);
            break;
        case ElementKind::Picture:
            if (e.Picture != 0) DrawPicture(e.Picture, Bounds(e), e.Stretch);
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

// Width and Height are turned into window pixels by Span together with their start position.
SDL_Rect ScreenPainter::Box(const Element& e) const {
    return SDL_Rect{scale_.Px(e.Left), scale_.Px(e.Top), scale_.Span(e.Left, e.Width),
                    scale_.Span(e.Top, e.Height)};
}

void ScreenPainter::SetColor(Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
}

void ScreenPainter::Fill(const SDL_Rect& rect, Color color) {
    SetColor(color);
    SDL_RenderFillRect(renderer_, &rect);
}

// Top and bottom strips take the full width and the side strips fit between them, so corners are
// filled once; for 20x10 with t=2 the sides are 2x6.
void ScreenPainter::Frame(const SDL_Rect& r, Color color, int t) {
    SetColor(color);
    const SDL_Rect sides[] = {{r.x, r.y, r.w, t},
                              {r.x, r.y + r.h - t, r.w, t},
                              {r.x, r.y + t, t, r.h - 2 * t},
                              {r.x + r.w - t, r.y + t, t, r.h - 2 * t}};
    SDL_RenderFillRects(renderer_, sides, 4);
}

// Dots are u window pixels square, where u is one game pixel.
void ScreenPainter::FocusFrame(const SDL_Rect& r, Color color) {
    // Every other game pixel along the four sides, from the corners.
    SetColor(color);
    const int u = scale_.scale;
    rects_.clear();
    for (int x = 0; x < r.w; x += 2 * u) {
        rects_.push_back(SDL_Rect{r.x + x, r.y, u, u});
        rects_.push_back(SDL_Rect{r.x + x, r.y + r.h - u, u, u});
    }
    // Side dots start at the second dot position and stop before the bottom row, so the corner
    // dots from the top and bottom rows are not drawn twice.
    for (int y = 2 * u; y < r.h - u; y += 2 * u) {
        rects_.push_back(SDL_Rect{r.x, r.y + y, u, u});
        rects_.push_back(SDL_Rect{r.x + r.w - u, r.y + y, u, u});
    }
    SDL_RenderFillRects(renderer_, rects_.data(), static_cast<int>(rects_.size()));
}

// Sizes are kept for good, apart from the texture cache, so a size survives the sweep; the first
// look loads the unstretched texture through Picture.
SDL_Point ScreenPainter::PictureSize(int number) {
    if (auto found = pictureSizes_.find(number); found != pictureSizes_.end()) return found->second;
    const PictureTexture& picture = Picture(number);
    return pictureSizes_[number] = SDL_Point{picture.width, picture.height};
}

// stretchW and stretchH of 0 mean the picture's own size; a stretched copy is a separate entry per
// drawn size.
ScreenPainter::PictureTexture& ScreenPainter::Picture(int number, int stretchW, int stretchH) {
    const PictureKey key{number, stretchW, stretchH};
    if (auto found = pictureTextures_.find(key); found != pictureTextures_.end()) {
        found->second.used = paints_;
        return found->second;
    }
    PictureTexture made;
    made.used = paints_;
    // A picture whose pixel data is empty or shorter than width x height x 4 bytes gets no texture
    // and is drawn as kMissing; that result is cached like any other.
    const PictureImage image = pictures_(number);
    const std::size_t pixels = static_cast<std::size_t>(std::max(image.width, 0)) *
                               static_cast<std::size_t>(std::max(image.height, 0));
    if (pixels > 0 && image.rgba.size() >= pixels * 4) {
        // The software renderer magnifies slowly at every copy, and a stretched copy clipped to
        // part of the screen might not match the whole: magnify once, here, to the size drawn.
        int w = image.width, h = image.height;
        // Stretched: made exactly the drawn size; software renderer: pre-magnified by the scale;
        // otherwise left at its own size for the renderer to magnify at each copy,
        // nearest-neighbour as set below.
        if (stretchW > 0 && stretchH > 0) {
            w = stretchW;
            h = stretchH;
        } else if (software_) {
            w *= scale_.scale;
            h *= scale_.scale;
        }
        // The alpha channel is the mask; a picture without one (the backgrounds) is copied in
        // the target's own format without blending: a plain copy of rows.
        made.opaque = true;
        // Opaque only if every alpha byte is 255; the loop stops at the first that is not.
        for (std::size_t i = 0; i < pixels && made.opaque; ++i)
            made.opaque = image.rgba[i * 4 + 3] == 255;
        Uint32 format = made.opaque ? format_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
        made.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        // If the renderer refuses a texture in the target's format, ARGB8888 is tried instead.
        if (!made.texture) {
            format = SDL_PIXELFORMAT_ARGB8888;
            made.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        }
        // Converted at its own size, then enlarged straight into the texture.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
            image.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* native =
            made.texture && surface ? SDL_ConvertSurfaceFormat(surface, format, 0) : nullptr;
        void* target = nullptr;
        int pitch = 0;
        // If conversion or locking fails the texture is destroyed, leaving the entry without one
        // so it draws as kMissing.
        if (native && SDL_LockTexture(made.texture, nullptr, &target, &pitch) == 0) {
            Enlarge(native, static_cast<std::uint8_t*>(target), pitch, w, h);
            SDL_UnlockTexture(made.texture);
        } else if (made.texture) {
            SDL_DestroyTexture(made.texture);
            made.texture = nullptr;
        }
        SDL_FreeSurface(native);
        SDL_FreeSurface(surface);
        if (made.texture) {
            SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(made.texture,
                                    made.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // Width and height are the image's own game-pixel size, not the texture's, which
            // Redraw and PictureSize depend on.
            made.width = image.width;
            made.height = image.height;
        }
    }
    return pictureTextures_.emplace(key, made).first->second;
}

void ScreenPainter::DrawPicture(int number, const SDL_Rect& box, bool stretch) {
    // A stretched picture with an empty box falls back to the unstretched entry.
    const PictureTexture& picture =
        stretch && box.w > 0 && box.h > 0 ? Picture(number, box.w, box.h) : Picture(number);
    if (picture.texture)
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &box);
    else
        Fill(box, kMissing);
}

// A negative index gets no caption; one cache slot per element index, so a caption whose look
// changes every paint is rebuilt every paint.
const ScreenPainter::TextTexture* ScreenPainter::Text(int index, const TextLook& look) {
    if (index < 0) return nullptr;
    if (static_cast<std::size_t>(index) >= texts_.size())
        texts_.resize(static_cast<std::size_t>(index) + 1);
    TextTexture& cached = texts_[static_cast<std::size_t>(index)];
    if (cached.made && cached.look == look) return &cached;

    if (cached.texture) SDL_DestroyTexture(cached.texture);
    cached = TextTexture{};
    cached.look = look;
    cached.made = true;
    // With no font or an empty caption the slot is still marked made, without a texture, and
    // DrawText draws nothing.
    TTF_Font* font = fonts_.Get(look.font, scale_.scale);
    if (!font || look.caption.empty()) return &cached;
    const SDL_Color color{look.color.r, look.color.g, look.color.b, 255};
    SDL_Surface* surface = nullptr;
    if (look.wrapWidth > 0) {
        // Indexed by the Align value as an integer, in the order left, centre, right.
        static constexpr int kWrapAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                             TTF_WRAPPED_ALIGN_RIGHT};
        TTF_SetFontWrappedAlign(font, kWrapAlign[static_cast<int>(look.align)]);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, look.caption.c_str(), color,
                                                 static_cast<Uint32>(look.wrapWidth));
    } else {
        surface = TTF_RenderUTF8_Blended(font, look.caption.c_str(), color);
    }
    if (!surface) return &cached;
    cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    cached.width = surface->w;
    cached.height = surface->h;
    SDL_FreeSurface(surface);
    if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    // A failure is kept too: the same caption is not tried again every frame.
    return &cached;
}

void ScreenPainter::DrawText(int index, const TextLook& look, const SDL_Rect& box,
                             bool centreVertically) {
    const TextTexture* text = Text(index, look);
    if (!text || !text->texture || box.w <= 0 || box.h <= 0) return;
    int x = box.x;
    // Unwrapped text is placed by its alignment; wrapped text is one block whose lines SDL_ttf has
    // already aligned within it, so the block itself is positioned the same way.
    if (look.wrapWidth == 0) {
        if (look.align == Align::Center) x = box.x + (box.w - text->width) / 2;
        if (look.align == Align::Right) x = box.x + box.w - text->width;
    } else {
        x = box.x + (box.w - text->width) / 2;  // the lines are aligned within the block
        if (look.align == Align::Left) x = box.x;
        if (look.align == Align::Right) x = box.x + box.w - text->width;
    }
    const int y = centreVertically ? box.y + (box.h - text->height) / 2 : box.y;
    const SDL_Rect target{x, y, text->width, text->height};
    SDL_Rect clip;
    // Text is clipped to the intersection of its box and the area being redrawn, then the area's
    // clip is restored for the elements after it.
    if (!SDL_IntersectRect(&box, &clip_, &clip)) return;
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_RenderCopy(renderer_, text->texture, nullptr, &target);
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void ScreenPainter::DrawLabel(const Element& e, int index) {
    SDL_Rect box = Box(e);
    if (box.w <= 0 || box.h <= 0) return;
    // The border is one game pixel of black, and the caption goes inside it.
    if (e.Opaque) Fill(box, e.BackColor);
    if (e.Border) {
        const int t = scale_.Game(1);
        Frame(box, kBlack, t);
        box = SDL_Rect{box.x + t, box.y + t, box.w - 2 * t, box.h - 2 * t};
    }
    // The wrap width is the inner width, kept at least 1 because 0 would mean unwrapped.
    const TextLook look{e.Caption, e.TextFont, e.ForeColor, e.WordWrap ? std::max(box.w, 1) : 0,
                        e.Alignment};
    DrawText(index, look, box, false);
}

// Worked row by row in window pixels: FormSpan gives the outer span and, inset by the border, the
// inner one; fill, then hatch, then border are drawn, so the border lies on top.
void ScreenPainter::DrawShape(const Element& e) {
    const SDL_Rect box = Box(e);
    if (box.w <= 0 || box.h <= 0) return;
    const int border = std::max(scale_.Game(e.BorderWidth), 0);
    const int unit = scale_.scale;
    std::vector<SDL_Rect> borderRects, fillRects;
    rects_.clear();  // hatch
    for (int row = 0; row < box.h; ++row) {
        int ox0 = 0, ox1 = 0, ix0 = 0, ix1 = 0;
        if (!FormSpan(e.Form, box.w, box.h, 0, row, ox0, ox1)) continue;
        const bool inner = FormSpan(e.Form, box.w, box.h, border, row, ix0, ix1);
        const int y = box.y + row;
        // A row with no inner span lies wholly in the border.
        if (!inner) {
            borderRects.push_back(SDL_Rect{box.x + ox0, y, ox1 - ox0, 1});
            continue;
        }
        if (ix0 > ox0) borderRects.push_back(SDL_Rect{box.x + ox0, y, ix0 - ox0, 1});
        if (ox1 > ix1) borderRects.push_back(SDL_Rect{box.x + ix1, y, ox1 - ix1, 1});
        if (e.Filled) fillRects.push_back(SDL_Rect{box.x + ix0, y, ix1 - ix0, 1});
        if (e.HatchPattern == Hatch::None) continue;

        // Hatch lines in game pixels of the window, so the pattern stays put as the shape moves,
        // as a brush's pattern does.
        const int x0 = box.x + ix0, x1 = box.x + ix1;
        // Floor division, so rows above the window's top still fall in the right game row.
        const int gy = y >= 0 ? y / unit : (y - unit + 1) / unit;
        auto hatchColumns = [&](int phase) {
            // Game columns gx with gx = phase (mod period) that touch [x0, x1).
            const int g0 = (x0 >= 0 ? x0 / unit : (x0 - unit + 1) / unit);
            // The first game column at or after g0 congruent to phase; e.g. phase 5 and g0 10 give
            // 10 + ((-5 % 8) + 8) % 8 = 13.
            int gx = g0 + (((phase - g0) % kHatchPeriod) + kHatchPeriod) % kHatchPeriod;
            for (; gx * unit < x1; gx += kHatchPeriod) {
                const int a = std::max(gx * unit, x0), b = std::min(gx * unit + unit, x1);
                if (b > a) rects_.push_back(SDL_Rect{a, y, b - a, 1});
            }
        };
        // The column shifts right by one game pixel per game row down, giving a diagonal from top
        // left to bottom right; -gy gives the other diagonal for the cross.
        hatchColumns(gy);  // downward diagonal: top left to bottom right
        if (e.HatchPattern == Hatch::DiagonalCross) hatchColumns(-gy);
    }
    auto fillAll = [&](const std::vector<SDL_Rect>& rects, Color color) {
        if (rects.empty()) return;
        SetColor(color);
        SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
    };
    fillAll(fillRects, e.FillColor);
    fillAll(rects_, e.HatchColor);
    if (border > 0) fillAll(borderRects, e.BorderColor);
}

// A Bresenham walk from (Left, Top) to (X2, Y2), one square per step; e.g. (0,0) to (3,1) plots
// (0,0), (1,0), (2,1), (3,1).
void ScreenPainter::DrawLine(const Element& e) {
    // Walk the line in game pixels; each is a square of the line's width.
    auto game = [](int twips) {
        return twips >= 0 ? twips / kTwipsPerGamePixel
                          : (twips - kTwipsPerGamePixel + 1) / kTwipsPerGamePixel;
    };
    int x = game(e.Left), y = game(e.Top);
    const int x2 = game(e.X2), y2 = game(e.Y2);
    const int dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
    const int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
    const int width = std::max(e.BorderWidth, 1);
    const int size = scale_.Game(width);
    const int back = scale_.Game((width - 1) / 2);
    rects_.clear();
    int err = dx + dy;
    for (int step = 0;; ++step) {
        // Dotted lines draw steps 0 to 2, skip 3 to 5, and so on.
        if (e.Style == LineStyle::Solid || (step / kDotRun) % 2 == 0)
            rects_.push_back(SDL_Rect{scale_.Game(x) - back, scale_.Game(y) - back, size, size});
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
    SetColor(e.BorderColor);
    SDL_RenderFillRects(renderer_, rects_.data(), static_cast<int>(rects_.size()));
}

// Value 1 draws a black tick and any other non-zero value a grey one.
void ScreenPainter::DrawCheckBox(const Element& e, int index) {
    const SDL_Rect box = Box(e);
    if (box.w <= 0 || box.h <= 0) return;
    Fill(box, e.BackColor);
    const int square = scale_.Game(kCheckSquare);
    const SDL_Rect mark{box.x + scale_.Game(1), box.y + (box.h - square) / 2, square, square};
    Fill(mark, kWhite);
    Frame(mark, kShadow, scale_.Game(1));
    if (e.Value != 0) {
        // The tick: a short stroke down and a long one up, three game pixels thick.
        SetColor(e.Value == 1 ? kBlack : kShadow);
        rects_.clear();
        const int u = scale_.scale;
        // Columns 3 to 9 of the square: the first three step down from row 5 to 7, the other four
        // step up from row 6 to 3, each column three game pixels tall.
        for (int i = 0; i < 7; ++i) {
            const int gx = 3 + i;
            const int gy = i < 3 ? 5 + i : 7 - (i - 2);
            rects_.push_back(SDL_Rect{mark.x + gx * u, mark.y + gy * u, u, 3 * u});
        }
        SDL_RenderFillRects(renderer_, rects_.data(), static_cast<int>(rects_.size()));
    }
    const int captionLeft = mark.x + square + scale_.Game(kCheckGap);
    const SDL_Rect captionBox{captionLeft, box.y, box.x + box.w - captionLeft, box.h};
    DrawText(index, TextLook{e.Caption, e.TextFont, e.ForeColor, 0, Align::Left}, captionBox, true);
    // The focus: around the caption, half way into the gap after the square.
    const int ring = captionLeft - scale_.Game(kCheckGap / 2);
    if (e.Focused) FocusFrame(SDL_Rect{ring, box.y, box.x + box.w - ring, box.h}, e.ForeColor);
}

// The face is edged two game pixels deep: white on the top and left, dark grey outermost and grey
// inside on the bottom and right; the caption is centred within the remaining face.
void ScreenPainter::DrawButton(const Element& e, int index) {
    const SDL_Rect box = Box(e);
    if (box.w <= 0 || box.h <= 0) return;
    const int u = scale_.scale;
    Fill(box, e.BackColor);
    // Raised: light along the top and left, shadow along the bottom and right.
    Fill(SDL_Rect{box.x, box.y, box.w, u}, kWhite);
    Fill(SDL_Rect{box.x, box.y, u, box.h}, kWhite);
    Fill(SDL_Rect{box.x, box.y + box.h - u, box.w, u}, kDarkShadow);
    Fill(SDL_Rect{box.x + box.w - u, box.y, u, box.h}, kDarkShadow);
    Fill(SDL_Rect{box.x + u, box.y + box.h - 2 * u, box.w - 2 * u, u}, kShadow);
    Fill(SDL_Rect{box.x + box.w - 2 * u, box.y + u, u, box.h - 2 * u}, kShadow);
    const SDL_Rect inner{box.x + 2 * u, box.y + 2 * u, box.w - 4 * u, box.h - 4 * u};
    DrawText(index, TextLook{e.Caption, e.TextFont, e.ForeColor, 0, Align::Center}, inner, true);
    // The focus: just inside the face.
    if (e.Focused)
        FocusFrame(SDL_Rect{inner.x + u, inner.y + u, inner.w - 2 * u, inner.h - 2 * u},
                   e.ForeColor);
}

}  // namespace drownlight
