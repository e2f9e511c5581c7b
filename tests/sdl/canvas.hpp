// A screen painted headless: a software renderer on a plain surface, pictures made up for the
// tests, and pixels read back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_painter.hpp"

namespace drownlight::testing {

// Made-up pictures with known pixels.
namespace test_pictures {
inline constexpr int HalfMask = 7;     // 32 x 32: left half opaque red, right half transparent
inline constexpr int Blue = 8;         // 32 x 32 opaque blue
inline constexpr int Quadrants = 9;    // 4 x 2: top row red, green, blue, white; bottom black
inline constexpr int Background = 11;  // 500 x 375 opaque grey (90, 90, 90)
}  // namespace test_pictures

inline PictureData TestPicture(int number) {
    auto make = [](int w, int h, auto pixel) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const SDL_Color c = pixel(x, y);
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        return rgba;
    };
    static const auto halfMask = make(32, 32, [](int x, int) {
        return x < 16 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 0, 0};
    });
    static const auto blue = make(32, 32, [](int, int) { return SDL_Color{0, 0, 255, 255}; });
    static const auto quadrants = make(4, 2, [](int x, int y) {
        static const SDL_Color top[] = {
            {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        return y == 0 ? top[x] : SDL_Color{0, 0, 0, 255};
    });
    static const auto background = make(500, 375, [](int, int) {
        return SDL_Color{90, 90, 90, 255};
    });
    switch (number) {
        case test_pictures::HalfMask:
            return PictureData{32, 32, halfMask};
        case test_pictures::Blue:
            return PictureData{32, 32, blue};
        case test_pictures::Quadrants:
            return PictureData{4, 2, quadrants};
        case test_pictures::Background:
            return PictureData{500, 375, background};
        default:
            return PictureData{};
    }
}

// The same pictures as the painter takes them: decoded afresh, owned by the caller.
inline PictureImage TestImage(int number) {
    const PictureData d = TestPicture(number);
    return PictureImage{d.width, d.height, {d.rgba.begin(), d.rgba.end()}};
}

// Every SDL test runs on the dummy drivers: no display, no sound card.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// SDL's video on its dummy driver: make it before a canvas, so it goes down after it.
struct DummyVideo {
    DummyVideo() {
        UseDummyDrivers();
        ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~DummyVideo() { SDL_Quit(); }
    bool ok = false;
};

class Canvas {
  public:
    Canvas(int width, int height, int scale, ScreenPainter::PictureSource pictures = TestImage,
           Uint32 format = SDL_PIXELFORMAT_ARGB8888)
        : scale_{scale} {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        painter_ =
            std::make_unique<ScreenPainter>(renderer_, PixelScale{scale}, fonts_, format, pictures);
    }
    ~Canvas() {
        painter_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    bool Ready() const { return surface_ && renderer_; }

    void Paint(const Screen& screen) {
        painter_->Paint(screen);
        SDL_RenderFlush(renderer_);
    }
    SDL_Surface* Surface() const { return surface_; }
    ScreenPainter& Painter() { return *painter_; }
    Color At(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface_->format, &r, &g, &b);
        return Color{r, g, b};
    }
    // Pixels of that colour inside a rectangle.
    int Count(int x, int y, int w, int h, Color color) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += At(i, j) == color;
        return n;
    }

  private:
    PixelScale scale_;
    FontCache fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ScreenPainter> painter_;
};

}  // namespace drownlight::testing

namespace drownlight {
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
}  // namespace drownlight
