// The title art: the game's name in gold over deep water, the sub and the hunter below it, and a
// credit line. The lettering is rasterised from the Liberation fonts with SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "assets/gen/canvas.hpp"
#include "assets/gen/generate.hpp"

namespace drownlight::gen {

namespace {

constexpr int kWidth = 400, kHeight = 260;

// A line of text as a coverage map (0 to 1).
struct Lettering {
    int width = 0, height = 0;
    std::vector<double> coverage;
    double At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return coverage[static_cast<std::size_t>(y) * width + x];
    }
};

Lettering Letter(const std::filesystem::path& font, int pixels, int outline, const char* text) {
    TTF_Font* f = TTF_OpenFont(font.string().c_str(), pixels);
    if (!f) throw std::runtime_error("cannot open " + font.string());
    TTF_SetFontOutline(f, outline);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(f);
    if (!rendered) throw std::runtime_error("cannot letter \"" + std::string(text) + "\"");
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    Lettering out{s->w, s->h, std::vector<double>(static_cast<std::size_t>(s->w) * s->h)};
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) out.coverage[y * s->w + x] = (row[x] >> 24) / 255.0;
    }
    SDL_FreeSurface(s);
    return out;
}

// Lays `text` with its top-left corner at (left, top), coloured by `colour(x, y)`.
template <typename Colour>
void Lay(Canvas& c, const Lettering& text, int left, int top, Colour colour, double alpha = 1) {
    for (int y = 0; y < text.height; ++y) {
        for (int x = 0; x < text.width; ++x) {
            c.Blend(left + x, top + y, colour(x, y), alpha * text.At(x, y));
        }
    }
}

// A picture of the icon set, enlarged `scale` times without smoothing, clear pixels left out.
void Sprite(Canvas& c, const Rgba& picture, int left, int top, int scale, double alpha) {
    for (int y = 0; y < picture.height * scale; ++y) {
        for (int x = 0; x < picture.width * scale; ++x) {
            const std::uint8_t* p = &picture.pixels[((y / scale) * picture.width + x / scale) * 4];
            if (p[3] == 0) continue;
            c.Blend(left + x, top + y, {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0}, alpha);
        }
    }
}

void PaintWater(Canvas& c) {
    Rng rng(104);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double depth = double(y) / kHeight;
            const double murk = Fractal(x / 60.0, y / 40.0, 4, 7);
            Rgb water = Mix(FromHex(0x0e3a6e), FromHex(0x030b22), std::pow(depth, 0.8));
            water = Scale(water, 0.8 + 0.4 * murk);
            // Sunbeams slanting down from the upper left.
            const double beam = std::sin((x + 0.55 * y) / 23.0) * std::sin((x + 0.5 * y) / 57.0);
            water = Mix(water, FromHex(0x6fb5d8), std::max(beam, 0.0) * 0.20 * (1 - depth));
            c.Set(x, y, water);
        }
    }
    // Bubbles rising on the right.
    for (int i = 0; i < 40; ++i) {
        const double x = rng.Range(250, 395), y = rng.Range(20, 200), r = rng.Range(1, 3.5);
        c.Disc(x, y, r, FromHex(0x9fd4ff), 0.35);
        c.Disc(x - r * 0.3, y - r * 0.3, r * 0.35, FromHex(0xffffff), 0.5);
    }
    // A dark seabed along the bottom, where the credit label of the title screen lies.
    for (int x = 0; x < kWidth; ++x) {
        const double top = 214 + 10 * Fractal(x / 40.0, 0.5, 3, 11);
        for (int y = static_cast<int>(top); y < kHeight; ++y) {
            const double grain = Fractal(x / 6.0, y / 3.0, 3, 12);
            c.Blend(x, y, Scale(FromHex(0x1a1a24), 0.6 + 0.6 * grain),
                    std::clamp(y - top, 0.0, 1.0));
        }
    }
}

}  // namespace

std::vector<std::uint8_t> MakeTitleArt(const std::filesystem::path& fontFolder,
                                       const std::vector<NumberedPicture>& pictures) {
    if (TTF_Init() != 0) throw std::runtime_error("cannot start SDL_ttf");
    const auto picture = [&](int number) -> const Rgba& {
        for (const auto& p : pictures) {
            if (p.number == number) return p.picture;
        }
        throw std::runtime_error("the title art needs picture " + std::to_string(number));
    };
    Canvas c(kWidth, kHeight);
    PaintWater(c);
    // The hunter climbs after the sub from the lower left, its torpedo ahead of it; the sub
    // fires back; mines drift far off.
    Sprite(c, picture(101), 344, 14, 1, 0.45);
    Sprite(c, picture(101), 18, 22, 1, 0.35);
    Sprite(c, picture(7), 28, 128, 2, 1.0);
    Sprite(c, picture(8), 104, 142, 1, 1.0);
    Sprite(c, picture(103), 250, 150, 1, 1.0);
    Sprite(c, picture(3), 296, 118, 3, 1.0);

    const auto serif = fontFolder / "LiberationSerif-BoldItalic.ttf";
    const auto sans = fontFolder / "LiberationSans-Italic.ttf";
    const char* title = "Drownlight";
    const Lettering glow = Letter(serif, 70, 6, title);
    const Lettering edge = Letter(serif, 70, 2, title);
    const Lettering face = Letter(serif, 70, 0, title);
    const int left = (kWidth - glow.width) / 2, top = 28;
    const auto fixed = [](Rgb colour) { return [colour](int, int) { return colour; }; };
    Lay(c, glow, left, top, fixed(FromHex(0x2a8fd0)), 0.35);
    Lay(c, edge, left, top, fixed(FromHex(0x1b0d00)));
    Lay(c, face, left + 4, top + 4, [&](int, int y) {
        const double t = double(y) / face.height;
        return t < 0.5 ? Mix(FromHex(0xfff6b0), FromHex(0xffd24a), t * 2)
                       : Mix(FromHex(0xffb020), FromHex(0xc86a00), (t - 0.5) * 2);
    });

    const Lettering tagline = Letter(sans, 17, 0, "a deep-water arcade game");
    Lay(c, tagline, (kWidth - tagline.width) / 2, top + glow.height + 2, fixed(FromHex(0x9fe8ff)));
    const Lettering credit =
        Letter(fontFolder / "LiberationSans-Regular.ttf", 12, 0,
               "Made for the Drownlight project \xC2\xB7 sub, sea and sound by its own crew");
    Lay(c, credit, (kWidth - credit.width) / 2, 196, fixed(FromHex(0xc8d8e8)), 0.9);
    TTF_Quit();
    return c.ToRgb8();
}

}  // namespace drownlight::gen
