// Not built yet: the generated resources.
#include "assets/resources.hpp"

namespace drownlight {
PictureData PictureResource(int) {
    return {};
}
std::span<const std::uint8_t> PictureFile(int) {
    return {};
}
std::span<const std::uint8_t> SoundResource(int) {
    return {};
}
std::span<const std::uint8_t> FontResource(FontFace, bool, bool) {
    return {};
}
}  // namespace drownlight
