// The file formats the game's resources are kept in: 24-bit BMP, icon (.ico) and WAV.
#include <cstdint>

#include "assets/gen/generate.hpp"

namespace drownlight::gen {

namespace {

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 255));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutText(Bytes& out, const char* four) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(four[i]));
}

// The 40-byte BITMAPINFOHEADER of an uncompressed picture.
void PutInfoHeader(Bytes& out, int width, int height, int bits, std::uint32_t imageBytes) {
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0);  // no compression
    Put32(out, imageBytes);
    Put32(out, 3780);  // 96 dots per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
}

// Rows bottom first, BGR, padded to four bytes.
void PutRows(Bytes& out, int width, int height, const std::uint8_t* pixels, int stride) {
    const int padding = (4 - (width * 3) % 4) % 4;
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * width * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * stride;
            const bool clear = stride == 4 && p[3] == 0;  // the AND mask shows through
            out.push_back(clear ? 0 : p[2]);
            out.push_back(clear ? 0 : p[1]);
            out.push_back(clear ? 0 : p[0]);
        }
        for (int i = 0; i < padding; ++i) out.push_back(0);
    }
}

}  // namespace

Bytes BmpFile(int width, int height, const std::vector<std::uint8_t>& rgb) {
    const auto rowBytes = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    Bytes out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, width, height, 24, imageBytes);
    PutRows(out, width, height, rgb.data(), 3);
    return out;
}

Bytes IconFile(const Rgba& picture) {
    const int size = 32;
    const std::uint32_t colourBytes = size * size * 3, maskBytes = size * 4;
    Bytes out;
    // ICONDIR and its one entry.
    Put16(out, 0);
    Put16(out, 1);  // an icon
    Put16(out, 1);  // one image
    out.push_back(size);
    out.push_back(size);
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 24);  // bits per pixel
    Put32(out, 40 + colourBytes + maskBytes);
    Put32(out, 22);
    // The image: its header counts the colour and mask halves together.
    PutInfoHeader(out, size, size * 2, 24, colourBytes + maskBytes);
    PutRows(out, size, size, picture.pixels.data(), 4);
    // AND mask, bottom row first, a set bit where the picture is transparent.
    for (int y = size - 1; y >= 0; --y) {
        for (int byte = 0; byte < 4; ++byte) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                if (picture.pixels[(static_cast<std::size_t>(y) * size + x) * 4 + 3] == 0) {
                    bits = static_cast<std::uint8_t>(bits | (0x80 >> bit));
                }
            }
            out.push_back(bits);
        }
    }
    return out;
}

Bytes WavFile(int channels, int rate, const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint32_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, dataBytes);
    for (const std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace drownlight::gen
