/*
 * Turns decoded images into pixels in a target's channel order, and draws into a PixelWriter's
 * target: filled boxes, frames, scaled pictures and blended text masks. Picture copies a
 * NativePicture's pixels without reordering them, so the picture must be made with the
 * ChannelOrder of the target it is drawn into. Every drawing call first cuts its box to clip_, so
 * SetTarget and then SetClip must come before any drawing.
 */
#include "platform/paint/pixel_ops.hpp"

#include <algorithm>
#include <cstring>

namespace drownlight {

// Gives back an empty (Missing) picture when either size is zero or below, or when rgba holds
// fewer than four bytes a pixel; the size is multiplied in size_t.
NativePicture MakeNativePicture(const PictureImage& image, ChannelOrder order) {
    NativePicture picture;
    const std::size_t count = static_cast<std::size_t>(std::max(image.width, 0)) *
                              static_cast<std::size_t>(std::max(image.height, 0));
    if (count == 0 || image.rgba.size() < count * 4) return picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.pixels.resize(count);
    bool opaque = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &image.rgba[i * 4];
        picture.pixels[i] = order.Pack(Color{p[0], p[1], p[2]});
        opaque = opaque && p[3] == 255;
    }
    // The alpha plane is kept only when some pixel's alpha is below 255, so Opaque() picks the
    // copy paths in Picture.
    if (!opaque) {
        picture.alpha.resize(count);
        for (std::size_t i = 0; i < count; ++i) picture.alpha[i] = image.rgba[i * 4 + 3];
    }
    return picture;
}

std::uint32_t Blend(std::uint32_t under, Color over, int alpha, ChannelOrder order) {
    if (alpha <= 0) return under;
    if (alpha >= 255) return order.Pack(over);
    // Each part in 8 bits, as SDL's blitter for 32-bit pixels takes it: the two products are cut
    // down separately, so the result can fall one short of a rounded mix.
    const Color u = order.Unpack(under);
    // Worked: alpha 128, over 255, under 255 gives (255*128)>>8 = 127 plus (255*127)>>8 = 126, so
    // 253 where a rounded mix is 255.
    auto mix = [alpha](int o, int b) {
        return static_cast<std::uint8_t>(((o * alpha) >> 8) + ((b * (255 - alpha)) >> 8));
    };
    return order.Pack(Color{mix(over.r, u.r), mix(over.g, u.g), mix(over.b, u.b)});
}

void PixelWriter::Fill(const PixelBox& box, Color color) {
    const PixelBox area = Intersect(box, clip_);
    if (area.Empty()) return;
    const std::uint32_t packed = target_.order.Pack(color);
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::uint32_t* row = target_.Row(y);
        std::fill(row + area.x, row + area.x + area.w, packed);
    }
}

// Top and bottom strips run the full width; the sides fill only between them, so no corner is
// filled twice. A thickness over half the height gives the sides a negative height, which Fill's
// Intersect makes empty.
void PixelWriter::Frame(const PixelBox& r, Color color, int t) {
    Fill(PixelBox{r.x, r.y, r.w, t}, color);
    Fill(PixelBox{r.x, r.y + r.h - t, r.w, t}, color);
    Fill(PixelBox{r.x, r.y + t, t, r.h - 2 * t}, color);
    Fill(PixelBox{r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

void PixelWriter::DottedFrame(const PixelBox& r, Color color, int u) {
    // Worked: width 10, unit 1 dots x = 0, 2, 4, 6, 8 on the top and bottom rows.
    for (int x = 0; x < r.w; x += 2 * u) {
        Fill(PixelBox{r.x + x, r.y, u, u}, color);
        Fill(PixelBox{r.x + x, r.y + r.h - u, u, u}, color);
    }
    // Starts at 2u and stops before the last unit, so the corner rows the loop above dotted are
    // not drawn again.
    for (int y = 2 * u; y < r.h - u; y += 2 * u) {
        Fill(PixelBox{r.x, r.y + y, u, u}, color);
        Fill(PixelBox{r.x + r.w - u, r.y + y, u, u}, color);
    }
}

void PixelWriter::Picture(const NativePicture& picture, const PixelBox& box) {
    const PixelBox area = Intersect(box, clip_);
    if (area.Empty() || picture.Missing()) return;
    // Only the part being drawn is enlarged, straight from the picture's own pixels: the source
    // pixel of each column once, then row by row; a row that repeats the one above (an enlarged
    // opaque picture) is a copy of it.
    columns_.resize(static_cast<std::size_t>(area.w));
    // Worked: a picture 100 wide in a box 300 wide maps drawn column 5 to source column 5*100/300
    // = 1; long long keeps the product from overflowing int.
    for (int x = 0; x < area.w; ++x)
        columns_[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(area.x + x - box.x) * picture.width / box.w);
    const bool opaque = picture.Opaque();
    int made = -1;  // the picture's row the last drawn row came from
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y - box.y) * picture.height / box.h);
        std::uint32_t* out = target_.Row(y) + area.x;
        // made starts at -1, so the first row drawn is never a copy, and the row above is only
        // ever one this call drew from the same source row.
        if (opaque && sy == made) {
            std::memcpy(out, target_.Row(y - 1) + area.x,
                        static_cast<std::size_t>(area.w) * sizeof(std::uint32_t));
            continue;
        }
        made = sy;
        const std::size_t from =
            static_cast<std::size_t>(sy) * static_cast<std::size_t>(picture.width);
        const std::uint32_t* in = picture.pixels.data() + from;
        // Only the width is compared: rows still come from sy, so a box of the picture's width but
        // another height still repeats or skips rows.
        if (opaque && box.w == picture.width) {  // at its own size: a plain copy
            std::memcpy(out, in + (area.x - box.x),
                        static_cast<std::size_t>(area.w) * sizeof(std::uint32_t));
            continue;
        }
        if (opaque) {
            for (int x = 0; x < area.w; ++x) out[x] = in[columns_[static_cast<std::size_t>(x)]];
            continue;
        }
        const std::uint8_t* mask = picture.alpha.data() + from;
        for (int x = 0; x < area.w; ++x) {
            const int column = columns_[static_cast<std::size_t>(x)];
            const int a = mask[column];
            // Coverage 255 is copied exactly and 0 leaves the target as it was; only partial
            // coverage goes through Blend.
            if (a == 255)
                out[x] = in[column];
            else if (a != 0)
                out[x] = Blend(out[x], target_.order.Unpack(in[column]), a, target_.order);
        }
    }
}

void PixelWriter::Text(const TextMask& mask, int x, int y, Color color, const PixelBox& within) {
    if (mask.Empty()) return;
    const PixelBox area =
        Intersect(Intersect(PixelBox{x, y, mask.width, mask.height}, within), clip_);
    for (int py = area.y; py < area.y + area.h; ++py) {
        const std::uint8_t* cover =
            &mask.coverage[static_cast<std::size_t>(py - y) * static_cast<std::size_t>(mask.width)];
        std::uint32_t* row = target_.Row(py);
        for (int px = area.x; px < area.x + area.w; ++px)
            row[px] = Blend(row[px], color, cover[px - x], target_.order);
    }
}

}  // namespace drownlight
