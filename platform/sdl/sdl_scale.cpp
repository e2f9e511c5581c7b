#include "platform/sdl/sdl_scale.hpp"

namespace drownlight {

int ChooseScale(int desktopHeightPixels) {
    // Three quarters of the desktop, in whole pixels; the tallest screen is 433 game pixels.
    const long long room = static_cast<long long>(desktopHeightPixels) * 3 / 4;
    const long long tallest = kTallestScreenTwips / kTwipsPerGamePixel;
    const long long scale = room / tallest;
    return scale < 1 ? 1 : static_cast<int>(scale);
}

}  // namespace drownlight
