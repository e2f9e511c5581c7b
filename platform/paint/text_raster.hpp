// How the painter gets its text: a caption made into a coverage mask by some font rasteriser
// (the desktop's SDL_ttf, the browser's stb_truetype). The painter places the mask and blends the
// caption's colour through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/element.hpp"

namespace drownlight {

// A caption's coverage, 0 (none) to 255 (whole) a pixel, row by row.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;

    bool Empty() const { return width <= 0 || height <= 0; }
};

class TextRaster {
  public:
    virtual ~TextRaster() = default;

    // The caption in the font at `scale` pixels a game pixel (points at 96 dpi, times the
    // scale), one line. With wrapWidth > 0 its words are broken into lines no wider than that (a
    // longer word stands alone), each line placed by `align` within the widest. An empty mask
    // when there is nothing to draw or the font cannot be had.
    virtual TextMask Render(const std::string& caption, const Font& font, int scale, int wrapWidth,
                            Align align) = 0;
};

}  // namespace drownlight
