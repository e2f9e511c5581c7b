// Where the painter draws: rows of 32-bit pixels that some backend shows (a window's own pixels,
// a canvas's frame), and the boxes of them it draws.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/element.hpp"

namespace drownlight {

// A rectangle of pixels; empty when it has no width or no height.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;

    bool Empty() const { return w <= 0 || h <= 0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The part two boxes share (empty when none).
inline PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest box holding both (an empty one adds nothing).
inline PixelBox Union(const PixelBox& a, const PixelBox& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where a pixel keeps its red, green and blue bytes (bit shifts in the 32-bit pixel), and the bits
// every drawn pixel carries besides (an alpha channel's, 0 where the fourth byte is padding).
// A window's pixels on the desktop are usually 0xXXRRGGBB; a browser's canvas takes R, G, B, A
// bytes in that order.
struct ChannelOrder {
    int red = 16, green = 8, blue = 0;
    std::uint32_t opaque = 0xFF000000u;

    std::uint32_t Pack(Color c) const {
        return static_cast<std::uint32_t>(c.r) << red | static_cast<std::uint32_t>(c.g) << green |
               static_cast<std::uint32_t>(c.b) << blue | opaque;
    }
    Color Unpack(std::uint32_t pixel) const {
        return Color{static_cast<std::uint8_t>(pixel >> red),
                     static_cast<std::uint8_t>(pixel >> green),
                     static_cast<std::uint8_t>(pixel >> blue)};
    }
    friend bool operator==(const ChannelOrder&, const ChannelOrder&) = default;
};

// 0xAARRGGBB in a 32-bit word, as SDL's ARGB8888 and RGB888 windows keep it.
inline constexpr ChannelOrder kDesktopOrder{16, 8, 0, 0xFF000000u};
// R, G, B, A bytes in memory (on a little-endian machine), as a canvas's ImageData keeps them.
inline constexpr ChannelOrder kCanvasOrder{0, 8, 16, 0xFF000000u};

// `height` rows of `width` pixels, each row `pitch` bytes after the one before. The painter
// draws only inside it, and expects to find there what it drew the last time.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    ChannelOrder order;

    std::uint32_t* Row(int y) const {
        return reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
    }
    PixelBox Whole() const { return {0, 0, width, height}; }
};

}  // namespace drownlight
