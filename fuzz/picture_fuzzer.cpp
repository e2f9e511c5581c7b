// Any bytes as a stored picture file (24-bit BMP or icon): the decoder either refuses them or
// gives a whole RGBA picture, opaque for a BMP and with a mask of 0 or 255 for an icon.
#include <cstdint>
#include <span>

#include "assets/resources.hpp"
#include "fuzz/check.hpp"

using namespace drownlight;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const PictureImage picture = DecodePictureFile(file);
    if (picture.width == 0) {
        Check(picture.height == 0 && picture.rgba.empty(), "a refused picture is empty");
        return 0;
    }
    Check(picture.width > 0 && picture.height > 0, "a picture has a size");
    Check(picture.rgba.size() == static_cast<std::size_t>(picture.width) *
                                     static_cast<std::size_t>(picture.height) * 4,
          "four bytes a pixel");
    // Every colour byte comes from the file, which must have held them all.
    Check(picture.rgba.size() / 4 * 3 <= size, "no pixel from beyond the file");
    const bool bmp = size >= 2 && data[0] == 'B' && data[1] == 'M';
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) {
        const std::uint8_t alpha = picture.rgba[i];
        Check(alpha == 255 || (!bmp && alpha == 0), "alpha is a mask");
    }
    return 0;
}
