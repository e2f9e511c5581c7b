#include "platform/pixel_scale.hpp"

namespace drownlight {

int ChooseScale(int desktopHeightPixels) {
    // 85% of the desktop, in whole pixels, leaves room for a panel and the window's frame while
    // a 1080-line desktop, the commonest, still gets the game at twice its size. The tallest
    // screen is 433 game pixels.
    const long long room = static_cast<long long>(desktopHeightPixels) * 17 / 20;
    const long long tallest = kTallestScreenTwips / kTwipsPerGamePixel;
    const long long scale = room / tallest;
    return scale < 1 ? 1 : static_cast<int>(scale);
}

int LargestFittingScale(int widthPixels, int heightPixels) {
    const long long across = widthPixels / (kWidestScreenTwips / kTwipsPerGamePixel);
    const long long down = heightPixels / (kTallestScreenTwips / kTwipsPerGamePixel);
    const long long scale = across < down ? across : down;
    return scale < 1 ? 1 : static_cast<int>(scale);
}

}  // namespace drownlight
