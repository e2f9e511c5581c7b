// Text for the browser's painter: captions rasterised from the embedded Liberation fonts with
// stb_truetype into coverage masks, at the sizes the desktop's SDL_ttf uses (points at 96 dpi,
// times the scale), single lines or wrapped to a width.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/element.hpp"

namespace drownlight {

// A caption's coverage, 0 to 255 a pixel, row by row.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

class TextRaster {
  public:
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // The caption in the font at `scale`. With wrapWidth > 0 the words are broken into lines no
    // wider than that (a longer word stands alone), each line placed by `align` in the block.
    TextMask Render(const std::string& caption, const Font& font, int scale, int wrapWidth,
                    Align align);

  private:
    struct Face;
    struct Sized;
    Sized* Get(const Font& font, int scale);
    float Advance(const Sized& sized, const std::string& line, std::size_t i) const;
    int LineWidth(const Sized& sized, const std::string& line) const;
    void DrawLine(const Sized& sized, const std::string& line, int x, int baseline,
                  TextMask& mask) const;

    std::map<std::tuple<int, bool, bool>, std::unique_ptr<Face>> faces_;
    std::map<std::tuple<int, bool, bool, bool, int>, std::unique_ptr<Sized>> sized_;
};

}  // namespace drownlight
