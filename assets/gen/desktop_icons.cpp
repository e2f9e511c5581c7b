// The desktop's icons of the game: the emblem (icon 1) as RGBA PNG files in the hicolor theme's
// sizes. Each is scaled from the 32 x 32 emblem with nearest pixels, so every pixel keeps one of
// the emblem's colours and the edges stay crisp; the 32-pixel one is the emblem itself.
#include <zlib.h>

#include <stdexcept>

#include "assets/gen/generate.hpp"

namespace drownlight::gen {

namespace {

void PutBig32(Bytes& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBig32(png, static_cast<std::uint32_t>(
                      crc32(0, &png[start], static_cast<uInt>(png.size() - start))));
}

}  // namespace

Rgba ScaleNearest(const Rgba& picture, int size) {
    Rgba out{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int sx = x * picture.width / size, sy = y * picture.height / size;
            for (int c = 0; c < 4; ++c) {
                out.pixels[(static_cast<std::size_t>(y) * size + x) * 4 + c] =
                    picture.pixels[(static_cast<std::size_t>(sy) * picture.width + sx) * 4 + c];
            }
        }
    }
    return out;
}

Bytes PngFile(const Rgba& picture) {
    // Every row with filter 0 (none), then deflated.
    Bytes raw;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        throw std::runtime_error("cannot compress a PNG image");
    }
    packed.resize(size);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, static_cast<std::uint32_t>(picture.width));
    PutBig32(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace drownlight::gen
