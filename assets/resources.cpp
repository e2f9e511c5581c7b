// The embedded resources: resources.S (made by assets/CMakeLists.txt) holds every generated
// picture and sound file and the fonts, with a table of kind, number, start and size. Pictures
// are decoded from their stored BMP or icon file, once for the run or afresh for the caller.
#include "assets/resources.hpp"

#include <map>
#include <utility>
#include <vector>

// One row of the table in resources.S.
struct DrownlightEmbeddedResource {
    std::uint64_t kind;  // 1 picture, 2 sound, 3 font
    std::uint64_t number;
    const std::uint8_t* data;
    std::uint64_t size;
};

extern "C" const DrownlightEmbeddedResource drownlight_resource_table[];
extern "C" const std::uint64_t drownlight_resource_count;

namespace drownlight {

namespace {

enum Kind : std::uint64_t { kPicture = 1, kSound = 2, kFont = 3 };

std::span<const std::uint8_t> Find(Kind kind, int number) {
    for (std::uint64_t i = 0; i < drownlight_resource_count; ++i) {
        const DrownlightEmbeddedResource& r = drownlight_resource_table[i];
        if (r.kind == kind && r.number == static_cast<std::uint64_t>(number)) {
            return {r.data, static_cast<std::size_t>(r.size)};
        }
    }
    return {};
}

std::uint32_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<std::uint32_t>(b[at] | b[at + 1] << 8) : 0;
}

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return Read16(b, at) | Read16(b, at + 2) << 16;
}

// A 24-bit bottom-up DIB at `header` (its BITMAPINFOHEADER), `height` rows of colours and,
// for an icon, the AND mask after them.
PictureImage DecodeDib(std::span<const std::uint8_t> file, std::size_t header, std::size_t pixels,
                       bool masked) {
    const auto width = static_cast<int>(Read32(file, header + 4));
    auto height = static_cast<int>(Read32(file, header + 8));
    if (masked) height /= 2;  // an icon's header counts the mask's rows too
    if (Read16(file, header + 14) != 24 || width <= 0 || height <= 0) return {};
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t maskRowBytes = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const std::size_t mask = pixels + rowBytes * height;
    if (mask + (masked ? maskRowBytes * height : 0) > file.size()) return {};
    PictureImage d{width, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        const std::size_t row = pixels + rowBytes * (height - 1 - y);
        const std::size_t maskRow = mask + maskRowBytes * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* out = &d.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = file[row + x * 3 + 2];
            out[1] = file[row + x * 3 + 1];
            out[2] = file[row + x * 3];
            const bool clear = masked && (file[maskRow + x / 8] & (0x80 >> (x % 8))) != 0;
            out[3] = clear ? 0 : 255;
        }
    }
    return d;
}

const std::map<int, PictureImage>& DecodedPictures() {
    static const std::map<int, PictureImage> pictures = [] {
        std::map<int, PictureImage> all;
        for (std::uint64_t i = 0; i < drownlight_resource_count; ++i) {
            const DrownlightEmbeddedResource& r = drownlight_resource_table[i];
            if (r.kind != kPicture) continue;
            all[static_cast<int>(r.number)] =
                DecodePictureFile({r.data, static_cast<std::size_t>(r.size)});
        }
        return all;
    }();
    return pictures;
}

}  // namespace

PictureImage DecodePictureFile(std::span<const std::uint8_t> file) {
    if (file.size() >= 54 && file[0] == 'B' && file[1] == 'M') {
        return DecodeDib(file, 14, Read32(file, 10), false);
    }
    if (file.size() >= 22 && Read16(file, 0) == 0 && Read16(file, 2) == 1) {
        const std::size_t image = Read32(file, 18);
        return DecodeDib(file, image, image + Read32(file, image), true);
    }
    return {};
}

PictureData PictureResource(int number) {
    const auto& pictures = DecodedPictures();
    const auto found = pictures.find(number);
    if (found == pictures.end() || found->second.width == 0) return {};
    return {found->second.width, found->second.height, found->second.rgba};
}

PictureImage DecodePicture(int number) {
    return DecodePictureFile(Find(kPicture, number));
}

std::span<const std::uint8_t> PictureFile(int number) {
    return Find(kPicture, number);
}

std::span<const std::uint8_t> SoundResource(int number) {
    return Find(kSound, number);
}

std::span<const std::uint8_t> FontResource(FontFace face, bool bold, bool italic) {
    const int number = (face == FontFace::Serif ? 0 : 4) + (bold ? 2 : 0) + (italic ? 1 : 0);
    return Find(kFont, number);
}

}  // namespace drownlight
