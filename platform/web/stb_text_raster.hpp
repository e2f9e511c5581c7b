// The browser's text for the painter: captions rasterised from the embedded Liberation fonts with
// stb_truetype into coverage masks, at the sizes the desktop's SDL_ttf uses (points at 96 dpi,
// times the scale), single lines or wrapped to a width.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/paint/text_raster.hpp"

namespace drownlight {

class StbTextRaster : public TextRaster {
  public:
    StbTextRaster();
    ~StbTextRaster() override;
    StbTextRaster(const StbTextRaster&) = delete;
    StbTextRaster& operator=(const StbTextRaster&) = delete;

    TextMask Render(const std::string& caption, const Font& font, int scale, int wrapWidth,
                    Align align) override;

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
