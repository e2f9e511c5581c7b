// drownlight-contact-sheet OUTPUT.png
//
// One picture of all the game's pictures, for looking the art over: every 32 x 32 picture at 1x
// and 4x over a checkerboard that shows its transparency, the backgrounds and the title art at
// 1x and the title art as the title screen stretches it (to 400 x 280, then 1.5x), each labelled
// with its number.
#include <SDL.h>
#include <SDL_ttf.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assets/resources.hpp"

namespace {

using drownlight::PictureData;

// A plain RGB canvas, three bytes a pixel and rows from the top; rgb must hold width * height * 3
// bytes before Put is called.
struct Sheet {
    int width, height;
    std::vector<std::uint8_t> rgb;
    void Put(int x, int y, const std::uint8_t* c) {
        // Pixels outside the sheet are dropped, so a picture or board drawn near an edge is
        // clipped rather than written out of range.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
    }
};

// The picture scaled to width x height with nearest pixels, transparency over a checkerboard.
void Draw(Sheet& s, const PictureData& p, int left, int top, int width, int height) {
    // Nearest-pixel scaling by integer division: a 32-wide picture drawn 128 wide takes column 100
    // from source column 100 * 32 / 128 = 25.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* c =
                &p.rgba[((y * p.height / height) * p.width + x * p.width / width) * 4];
            // Squares of 8 drawn pixels, greys 144 and 96, counted from the picture's own corner.
            // Any nonzero alpha shows the source colour unblended; only alpha 0 shows the board.
            const std::uint8_t check = ((x / 8 + y / 8) % 2) ? 96 : 144;
            const std::uint8_t board[3] = {check, check, check};
            s.Put(left + x, top + y, c[3] ? c : board);
        }
    }
}

void Label(Sheet& s, TTF_Font* font, const std::string& text, int left, int top) {
    SDL_Surface* r = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!r) return;
    // The rendered text is converted to ARGB8888 so its alpha is the top byte of each 32-bit
    // pixel, read row by row through the surface's pitch.
    SDL_Surface* t = SDL_ConvertSurfaceFormat(r, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(r);
    for (int y = 0; y < t->h; ++y) {
        for (int x = 0; x < t->w; ++x) {
            const auto v = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(t->pixels) + y * t->pitch)[x];
            const auto a = static_cast<std::uint8_t>(v >> 24);
            if (a == 0) continue;
            std::uint8_t* p = &s.rgb[(static_cast<std::size_t>(top + y) * s.width + left + x) * 3];
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<std::uint8_t>(p[i] + (255 - p[i]) * a / 255);
        }
    }
    SDL_FreeSurface(t);
}

// A PNG chunk is a big-endian data length, the four-letter type, the data and a CRC-32. The CRC
// covers the type and data but not the length, so start is taken after the length.
void Chunk(std::vector<std::uint8_t>& png, const char* type,
           const std::vector<std::uint8_t>& data) {
    const auto n = static_cast<std::uint32_t>(data.size());
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, &png[start], static_cast<uInt>(png.size() - start)));
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
}

std::vector<std::uint8_t> Png(const Sheet& s) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < s.height; ++y) {
        // Each row starts with filter byte 0, so its RGB bytes are stored unfiltered.
        raw.push_back(0);
        const auto* row = &s.rgb[static_cast<std::size_t>(y) * s.width * 3];
        raw.insert(raw.end(), row, row + s.width * 3);
    }
    // compressBound gives the worst-case size; compress2 sets size to the length it wrote, and the
    // buffer is trimmed to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    for (const int v : {s.width, s.height}) {
        for (int i = 3; i >= 0; --i) header.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || TTF_Init() != 0) {
        std::fprintf(stderr, "usage: drownlight-contact-sheet OUTPUT.png\n");
        return 2;
    }
    const auto fontFile = drownlight::FontResource(drownlight::FontFace::Sans, true, false);
    // The 1 makes the font close its RWops; the font bytes are read in place, so fontFile must
    // outlive font, and it is closed before fontFile goes.
    TTF_Font* font = TTF_OpenFontRW(
        SDL_RWFromConstMem(fontFile.data(), static_cast<int>(fontFile.size())), 1, 15);
    if (!font) return 1;

    Sheet s{1560, 1610, {}};
    s.rgb.assign(static_cast<std::size_t>(s.width) * s.height * 3, 36);
    constexpr int kSmall[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 101, 102, 103, 105};
    int i = 0;
    for (const int n : kSmall) {
        // Thirteen cells, seven to a row, 218 apart and rows 162 apart: cell 8 sits at (238, 178).
        // Each cell has a label, the picture at 1x, then 4x, 44 pixels to its right.
        const int left = 20 + (i % 7) * 218, top = 16 + (i / 7) * 162;
        const PictureData p = drownlight::PictureResource(n);
        Label(s, font, std::to_string(n), left, top);
        Draw(s, p, left, top + 24, 32, 32);
        Draw(s, p, left + 44, top + 24, 128, 128);
        ++i;
    }
    constexpr int kLarge[] = {11, 12, 13, 14, 15, 104};
    i = 0;
    for (const int n : kLarge) {
        // Three to a row, 516 apart, rows 404 apart from y 340: cell 4 sits at (536, 744), each
        // drawn at its own size.
        const int left = 20 + (i % 3) * 516, top = 340 + (i / 3) * 404;
        Label(s, font, std::to_string(n), left, top);
        const PictureData p = drownlight::PictureResource(n);
        Draw(s, p, left, top + 22, p.width, p.height);
        ++i;
    }
    Label(s, font, "104 stretched into its 6000 x 4200 twip box, at 1.5 pixels a pixel", 20, 1156);
    // 600 x 420 is 400 x 280 at 1.5.
    Draw(s, drownlight::PictureResource(104), 20, 1178, 600, 420);
    TTF_CloseFont(font);
    TTF_Quit();

    const auto png = Png(s);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open or write leaves out failed, giving exit status 1.
    return out ? 0 : 1;
}
