// A screen painted into plain memory by the painter every backend uses, with pictures made up for
// the tests and a text raster of plain blocks, and its pixels read back. No SDL, no display.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/paint/screen_painter.hpp"

namespace drownlight::testing {

// Made-up pictures with known pixels.
namespace test_pictures {
inline constexpr int HalfMask = 7;     // 32 x 32: left half opaque red, right half transparent
inline constexpr int Blue = 8;         // 32 x 32 opaque blue
inline constexpr int Quadrants = 9;    // 4 x 2: top row red, green, blue, white; bottom black
inline constexpr int Background = 11;  // 500 x 375 opaque grey (90, 90, 90)
}  // namespace test_pictures

inline PictureImage TestImage(int number) {
    struct Rgba {
        std::uint8_t r, g, b, a;
    };
    auto make = [](int w, int h, auto pixel) {
        PictureImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba c = pixel(x, y);
                std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        return image;
    };
    switch (number) {
        case test_pictures::HalfMask:
            return make(32, 32, [](int x, int) {
                return x < 16 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0};
            });
        case test_pictures::Blue:
            return make(32, 32, [](int, int) { return Rgba{0, 0, 255, 255}; });
        case test_pictures::Quadrants:
            return make(4, 2, [](int x, int y) {
                static const Rgba top[] = {
                    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
                return y == 0 ? top[x] : Rgba{0, 0, 0, 255};
            });
        case test_pictures::Background:
            return make(500, 375, [](int, int) { return Rgba{90, 90, 90, 255}; });
        default:
            return PictureImage{};
    }
}

// Text as plain blocks: each letter a full cell 6 x 10 game pixels (a space an empty one), one
// line; a wrapped caption breaks at every space. Counts what it was asked for.
class BlockText : public TextRaster {
  public:
    static constexpr int kLetterWidth = 6, kLineHeight = 10;

    TextMask Render(const std::string& caption, const Font&, int scale, int wrapWidth,
                    Align) override {
        ++renders;
        std::vector<std::string> lines{""};
        for (const char c : caption) {
            if (c == ' ' && wrapWidth > 0)
                lines.emplace_back();
            else
                lines.back() += c;
        }
        TextMask mask;
        for (const std::string& line : lines)
            mask.width = std::max(mask.width, static_cast<int>(line.size()) * kLetterWidth * scale);
        mask.height = static_cast<int>(lines.size()) * kLineHeight * scale;
        mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
        for (std::size_t l = 0; l < lines.size(); ++l)
            for (int y = 0; y < kLineHeight * scale; ++y)
                for (int x = 0; x < static_cast<int>(lines[l].size()) * kLetterWidth * scale; ++x)
                    if (lines[l][static_cast<std::size_t>(x / (kLetterWidth * scale))] != ' ')
                        mask.coverage[(l * kLineHeight * scale + y) * mask.width + x] = 255;
        return mask;
    }
    int renders = 0;
};

// Pixels in memory and the painter that draws into them.
class Canvas {
  public:
    Canvas(int width, int height, int scale, TextRaster& text,
           ScreenPainter::PictureSource pictures = TestImage, ChannelOrder order = kDesktopOrder)
        : width_(width),
          height_(height),
          order_(order),
          pixels_(static_cast<std::size_t>(width) * height, 0x12345678u),
          painter_(PixelScale{scale}, text, pictures) {}

    PixelTarget Target() {
        return PixelTarget{reinterpret_cast<std::uint8_t*>(pixels_.data()), width_ * 4, width_,
                           height_, order_};
    }
    const std::vector<PixelBox>& Paint(const Screen& screen) {
        return painter_.Paint(screen, Target());
    }
    ScreenPainter& Painter() { return painter_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t Raw(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    Color At(int x, int y) const { return order_.Unpack(Raw(x, y)); }
    // Pixels of that colour inside a rectangle.
    int Count(int x, int y, int w, int h, Color color) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += At(i, j) == color;
        return n;
    }

  private:
    int width_, height_;
    ChannelOrder order_;
    std::vector<std::uint32_t> pixels_;
    ScreenPainter painter_;
};

// Where two drawings of the same size first differ in colour, or "" where they agree.
inline std::string FirstDifference(const Canvas& a, const Canvas& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.At(x, y) == b.At(x, y)))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

}  // namespace drownlight::testing

namespace drownlight {
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
inline void PrintTo(const PixelBox& b, std::ostream* os) {
    *os << "{" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "}";
}
}  // namespace drownlight
