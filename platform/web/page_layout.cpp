/*
 * Computes the page scale and the position of each screen's frame on the page. ChoosePageScale
 * fixes the CSS and paint scales for a viewport, and PlaceFrame then uses that scale to position
 * each screen. The scale decides the desktop size in twips, and PlaceFrame clamps each frame so it
 * stays fully inside the viewport.
 */
#include "platform/web/page_layout.hpp"

#include <algorithm>
#include <cmath>

namespace drownlight {

namespace {

constexpr int kTallestPixels = kTallestScreenTwips / kTwipsPerGamePixel;
constexpr int kWidestPixels = kWidestScreenTwips / kTwipsPerGamePixel;
constexpr int kFrameWidth = 2 * kFrameBorderPixels;
constexpr int kFrameHeight = kFrameCaptionPixels + 2 * kFrameBorderPixels;
// The placement rule's lift above the middle.
constexpr double kAboveMiddleTwips = 250;

}  // namespace

// Truncates to whole game pixels before converting to twips; for example, a 1001-pixel viewport at
// view 2 counts as 500 game pixels.
int PageScale::DesktopTwips(int viewportPixels) const {
    return static_cast<int>(viewportPixels / view) * kTwipsPerGamePixel;
}

PageScale ChoosePageScale(int viewportWidth, int viewportHeight) {
    int whole = ChooseScale(viewportHeight);
    while (whole > 1 && kWidestPixels * whole + kFrameWidth > viewportWidth) --whole;
    const bool fits = kTallestPixels + kFrameHeight <= viewportHeight &&
                      kWidestPixels + kFrameWidth <= viewportWidth;
    // At a whole scale of 1, this branch is taken only when the largest screens fit with their
    // frames at the game's own size.
    if (whole > 1 || fits) return {static_cast<double>(whole), whole};
    // Smaller than the game's own size: the scale at which the largest screens just fit.
    const double across = static_cast<double>(viewportWidth - kFrameWidth) / kWidestPixels;
    const double down = static_cast<double>(viewportHeight - kFrameHeight) / kTallestPixels;
    return {std::clamp(std::min(across, down), 0.1, 1.0), 1};
}

FramePlace PlaceFrame(const Screen& screen, const PageScale& scale, int viewportWidth,
                      int viewportHeight) {
    FramePlace place;
    const double perPixel = scale.view / kTwipsPerGamePixel;  // CSS pixels per twip
    place.width = static_cast<int>(std::lround(screen.ClientWidth * perPixel));
    place.height = static_cast<int>(std::lround(screen.ClientHeight * perPixel));
    const double desktopWidth = scale.DesktopTwips(viewportWidth);
    const double desktopHeight = scale.DesktopTwips(viewportHeight);
    const double left = (desktopWidth - screen.Width()) / 2;
    // A Top of 0 means the screen was placed at the desktop's top edge.
    const double top =
        screen.Top == 0 ? 0 : (desktopHeight - screen.Height()) / 2 - kAboveMiddleTwips;
    place.x = static_cast<int>(std::floor(left * perPixel));
    place.y = static_cast<int>(std::floor(top * perPixel));
    // The frame is kept inside the viewport including its border and caption; when it is larger
    // than the viewport, max(0, ...) pins it at 0.
    place.x = std::clamp(place.x, 0, std::max(0, viewportWidth - place.width - kFrameWidth));
    place.y = std::clamp(place.y, 0, std::max(0, viewportHeight - place.height - kFrameHeight));
    return place;
}

}  // namespace drownlight
