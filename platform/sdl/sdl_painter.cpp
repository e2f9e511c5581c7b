#include "platform/sdl/sdl_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/form_span.hpp"

namespace drownlight {

namespace {

bool SameFont(const Font& a, const Font& b) {
    return a.face == b.face && a.points == b.points && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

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

}  // namespace

bool ScreenPainter::TextLook::operator==(const TextLook& other) const {
    return caption == other.caption && SameFont(font, other.font) && color == other.color &&
           wrapWidth == other.wrapWidth && align == other.align;
}

ScreenPainter::ScreenPainter(SDL_Renderer* renderer, PixelScale scale, FontCache& fonts,
                             PictureSource pictures)
    : renderer_(renderer), scale_(scale), fonts_(fonts), pictures_(pictures) {
    SDL_RendererInfo info{};
    magnifyOnce_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

ScreenPainter::~ScreenPainter() {
    for (auto& [number, picture] : pictureTextures_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    for (auto& text : texts_)
        if (text.texture) SDL_DestroyTexture(text.texture);
}

void ScreenPainter::Paint(const Screen& screen) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SetColor(screen.BackColor);
    SDL_RenderClear(renderer_);
    if (screen.Picture != 0) {
        const PictureTexture& picture = Picture(screen.Picture);
        const int w = picture.texture ? picture.width : 500;
        const int h = picture.texture ? picture.height : 375;
        DrawPicture(screen.Picture, SDL_Rect{0, 0, scale_.Game(w), scale_.Game(h)});
    }
    if (texts_.size() < screen.Elements.size()) texts_.resize(screen.Elements.size());

    // Back to front; the desktop's own controls lie above everything else.
    const int count = static_cast<int>(screen.Elements.size());
    for (int i = 0; i < count; ++i) {
        const Element& e = screen.at(i);
        if (e.Visible && e.Kind != ElementKind::Button && e.Kind != ElementKind::CheckBox)
            DrawElement(e, i);
    }
    for (int i = 0; i < count; ++i) {
        const Element& e = screen.at(i);
        if (e.Visible && (e.Kind == ElementKind::Button || e.Kind == ElementKind::CheckBox))
            DrawElement(e, i);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void ScreenPainter::DrawElement(const Element& e, int index) {
    switch (e.Kind) {
        case ElementKind::Sprite:
            // A sprite without a picture shows nothing.
            if (e.Picture != 0)
                DrawPicture(e.Picture, SDL_Rect{scale_.Px(e.Left), scale_.Px(e.Top),
                                                scale_.Span(e.Left, 480), scale_.Span(e.Top, 480)});
            break;
        case ElementKind::Picture: {
            if (e.Picture == 0) break;
            SDL_Rect box = Box(e);
            if (!e.Stretch) {
                const PictureTexture& picture = Picture(e.Picture);
                if (picture.texture) {
                    box.w = scale_.Game(picture.width);
                    box.h = scale_.Game(picture.height);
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

void ScreenPainter::Frame(const SDL_Rect& r, Color color, int t) {
    SetColor(color);
    const SDL_Rect sides[] = {{r.x, r.y, r.w, t},
                              {r.x, r.y + r.h - t, r.w, t},
                              {r.x, r.y + t, t, r.h - 2 * t},
                              {r.x + r.w - t, r.y + t, t, r.h - 2 * t}};
    SDL_RenderFillRects(renderer_, sides, 4);
}

const ScreenPainter::PictureTexture& ScreenPainter::Picture(int number) {
    if (auto found = pictureTextures_.find(number); found != pictureTextures_.end())
        return found->second;
    PictureTexture made;
    const PictureData data = pictures_(number);
    const std::size_t pixels = static_cast<std::size_t>(std::max(data.width, 0)) *
                               static_cast<std::size_t>(std::max(data.height, 0));
    if (pixels > 0 && data.rgba.size() >= pixels * 4) {
        // The software renderer magnifies slowly at every copy: magnify once, here.
        const int m = magnifyOnce_ ? scale_.scale : 1;
        const int w = data.width * m, h = data.height * m;
        std::vector<std::uint8_t> magnified;
        const std::uint8_t* rgba = data.rgba.data();
        if (m > 1) {
            magnified.resize(static_cast<std::size_t>(w) * h * 4);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    std::memcpy(&magnified[(static_cast<std::size_t>(y) * w + x) * 4],
                                &rgba[(static_cast<std::size_t>(y / m) * data.width + x / m) * 4],
                                4);
            rgba = magnified.data();
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(rgba), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        // In the renderers' usual layout, so that drawing copies rather than converts.
        SDL_Surface* native =
            surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (native) made.texture = SDL_CreateTextureFromSurface(renderer_, native);
        SDL_FreeSurface(native);
        SDL_FreeSurface(surface);
        if (made.texture) {
            // Crisp pixel art when magnified. The alpha channel is the mask; a picture without
            // one (the backgrounds) is copied without blending, which is much cheaper.
            bool opaque = true;
            for (std::size_t i = 0; i < pixels && opaque; ++i) opaque = data.rgba[i * 4 + 3] == 255;
            SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(made.texture,
                                    opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            made.width = data.width;
            made.height = data.height;
        }
    }
    return pictureTextures_.emplace(number, made).first->second;
}

void ScreenPainter::DrawPicture(int number, const SDL_Rect& box) {
    const PictureTexture& picture = Picture(number);
    if (picture.texture)
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &box);
    else
        Fill(box, kMissing);
}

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
    TTF_Font* font = fonts_.Get(look.font, scale_.scale);
    if (!font || look.caption.empty()) return &cached;
    const SDL_Color color{look.color.r, look.color.g, look.color.b, 255};
    SDL_Surface* surface = nullptr;
    if (look.wrapWidth > 0) {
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
    SDL_RenderSetClipRect(renderer_, &box);
    SDL_RenderCopy(renderer_, text->texture, nullptr, &target);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void ScreenPainter::DrawLabel(const Element& e, int index) {
    SDL_Rect box = Box(e);
    if (box.w <= 0 || box.h <= 0) return;
    if (e.Opaque) Fill(box, e.BackColor);
    if (e.Border) {
        const int t = scale_.Game(1);
        Frame(box, kBlack, t);
        box = SDL_Rect{box.x + t, box.y + t, box.w - 2 * t, box.h - 2 * t};
    }
    const TextLook look{e.Caption, e.TextFont, e.ForeColor, e.WordWrap ? std::max(box.w, 1) : 0,
                        e.Alignment};
    DrawText(index, look, box, false);
}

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
        const int gy = y >= 0 ? y / unit : (y - unit + 1) / unit;
        auto hatchColumns = [&](int phase) {
            // Game columns gx with gx = phase (mod period) that touch [x0, x1).
            const int g0 = (x0 >= 0 ? x0 / unit : (x0 - unit + 1) / unit);
            int gx = g0 + (((phase - g0) % kHatchPeriod) + kHatchPeriod) % kHatchPeriod;
            for (; gx * unit < x1; gx += kHatchPeriod) {
                const int a = std::max(gx * unit, x0), b = std::min(gx * unit + unit, x1);
                if (b > a) rects_.push_back(SDL_Rect{a, y, b - a, 1});
            }
        };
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
}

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
}

}  // namespace drownlight
