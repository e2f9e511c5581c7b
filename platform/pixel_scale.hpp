// Twips to window pixels. The game works in pixels of 15 twips; a backend magnifies each game
// pixel into scale x scale pixels of the desktop (or the page) so the play field stays
// comfortably large on big desktops. Every conversion goes through here so drawing and hit tests
// agree, in every backend.
#pragma once

namespace drownlight {

inline constexpr int kTwipsPerGamePixel = 15;
// The tallest screen (the options screen's client area) and the widest (the play field's),
// which must fit the desktop.
inline constexpr int kTallestScreenTwips = 6495;
inline constexpr int kWidestScreenTwips = 7470;

// The largest whole scale at which the tallest screen fits in 85% of the desktop's height; at
// least 1.
int ChooseScale(int desktopHeightPixels);

// The largest whole scale at which every screen fits in an area of the desktop (the part that
// panels leave free); at least 1.
int LargestFittingScale(int widthPixels, int heightPixels);

struct PixelScale {
    int scale = 1;

    // A position in twips to window pixels, rounded down (also below zero), so that adjoining
    // boxes meet without gaps.
    int Px(int twips) const {
        const long long scaled = static_cast<long long>(twips) * scale;
        const long long q = scaled / kTwipsPerGamePixel;
        return static_cast<int>(scaled % kTwipsPerGamePixel < 0 ? q - 1 : q);
    }
    // A size starting at `start`: the distance between the converted ends.
    int Span(int start, int length) const { return Px(start + length) - Px(start); }
    // A length in game pixels (border widths, fonts) to window pixels.
    int Game(int gamePixels) const { return gamePixels * scale; }
};

}  // namespace drownlight
