// The resource generator's pieces: each makes one kind of resource as the bytes of its file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace drownlight::gen {

using Bytes = std::vector<std::uint8_t>;

// An RGBA picture, top row first; alpha 0 or 255 for the icons.
struct Rgba {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// File images.
Bytes BmpFile(int width, int height, const std::vector<std::uint8_t>& rgb);  // 24-bit
Bytes IconFile(const Rgba& picture);  // 32 x 32, 24-bit colours and a 1-bit AND mask
Bytes WavFile(int channels, int rate, const std::vector<std::int16_t>& samples);

// Icons and sprite pictures from the text maps in `folder`: one per resource number.
struct NumberedPicture {
    int number;
    Rgba picture;
};
std::vector<NumberedPicture> MakeIcons(const std::filesystem::path& folder);

// Background bitmap 11 to 15: 500 x 375 RGB.
std::vector<std::uint8_t> MakeBackground(int number);

// The title art, 400 x 260 RGB, lettered with the Liberation fonts in `fontFolder`, with some of
// the game's `pictures` painted into it.
std::vector<std::uint8_t> MakeTitleArt(const std::filesystem::path& fontFolder,
                                       const std::vector<NumberedPicture>& pictures);

// The desktop's icons: a picture scaled to size x size with nearest pixels, and an RGBA PNG file.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
Rgba ScaleNearest(const Rgba& picture, int size);
Bytes PngFile(const Rgba& picture);

// Sound `number` as 16-bit samples (interleaved when stereo) with its channel count and rate;
// throws for a number without a voice.
struct Sound {
    int channels = 0, rate = 0;
    std::vector<std::int16_t> samples;
};
Sound MakeSound(int number);

}  // namespace drownlight::gen
