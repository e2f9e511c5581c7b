// The program's resources, generated at build time from the sources in assets/ and embedded in
// the binary: icons 1 to 8 and 10, bitmaps 11 to 15, the design pictures (numbers above 100),
// the sounds of the catalogue (sound/sounds.hpp) and the fonts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/element.hpp"

namespace drownlight {

// A picture decoded for drawing: RGBA, 8 bits a channel, row by row from the top. Icons and
// sprite pictures carry their mask in the alpha channel (0 or 255); bitmaps are opaque.
struct PictureData {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;  // width * height * 4 bytes
};

// The coin pointer (picture 105) points with its centre.
inline constexpr int CoinPointerHotSpotX = 16;
inline constexpr int CoinPointerHotSpotY = 16;

// The picture of that number; width 0 when there is none. Every picture is decoded on the first
// call and kept for the run.
PictureData PictureResource(int number);

// A picture decoded afresh and owned by the caller, for drawing code that keeps only what it makes
// of it (a texture, a pointer): nothing decoded stays behind.
struct PictureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    PictureData View() const { return {width, height, rgba}; }
};
PictureImage DecodePicture(int number);
// A stored picture file (as PictureFile gives it) decoded into RGBA as PictureData describes;
// width 0 when the bytes are not a 24-bit BMP or icon file that holds all it claims.
PictureImage DecodePictureFile(std::span<const std::uint8_t> file);

// The stored file of a picture: a 24-bit BMP for bitmaps 11 to 15 and the title art 104; an icon
// file (32 by 32, 24-bit colours with its AND mask) for the icons and for the sprite pictures
// 101 to 103 and the coin pointer 105, which need their transparency. Empty when there is none.
std::span<const std::uint8_t> PictureFile(int number);

// The whole WAV image of sound `number` (type "SOUND"); empty when there is none.
std::span<const std::uint8_t> SoundResource(int number);

// A TrueType font file: Liberation Serif for Times New Roman, Liberation Sans for Arial and MS
// Sans Serif, in the requested weight and slant.
std::span<const std::uint8_t> FontResource(FontFace face, bool bold, bool italic);

}  // namespace drownlight
