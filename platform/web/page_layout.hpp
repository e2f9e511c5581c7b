// Where the screens lie on the page and how large. The viewport (the page's area for the game,
// in CSS pixels) is the desktop: the scale is chosen from it as the desktop program chooses its
// scale from the desktop, and each screen's frame is placed by the game's placement rule with the
// viewport as the desktop, again whenever the viewport changes (a resized window, a phone turned,
// zoom, full screen). Where the screens do not fit at the game's own size (phones), they are
// shown smaller, at a scale below one, drawn at one and shrunk by the page with nearest pixels.
#pragma once

#include "platform/pixel_scale.hpp"
#include "platform/screen.hpp"

namespace drownlight {

// A frame's caption bar and border around the screen, in CSS pixels.
inline constexpr int kFrameCaptionPixels = 20;
inline constexpr int kFrameBorderPixels = 1;

struct PageScale {
    double view = 1;  // CSS pixels per game pixel
    int paint = 1;    // the whole scale the screens are drawn at (canvas pixels per game pixel)

    // The game's desktop seen at this scale, in twips.
    int DesktopTwips(int viewportPixels) const;
    bool operator==(const PageScale&) const = default;
};

// The largest whole scale at which the tallest screen fits in 85% of the viewport's height (the
// desktop's rule) and the widest in its width, or, where not even the game's own size fits,
// the scale below one at which the screens fit whole.
PageScale ChoosePageScale(int viewportWidth, int viewportHeight);

// A screen's frame on the page: its corner and its canvas's size, in CSS pixels.
struct FramePlace {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const FramePlace&) const = default;
};

// Centred across the viewport and 250 twips above its middle, or at its top edge for a screen
// the game placed at the desktop's top (Top 0), as the game's placement rule puts it; then moved
// as little as it takes to keep the frame on the page, so its caption and controls stay
// reachable.
FramePlace PlaceFrame(const Screen& screen, const PageScale& scale, int viewportWidth,
                      int viewportHeight);

}  // namespace drownlight
