// The desktop's text for the painter: captions rendered by SDL_ttf from the embedded fonts, their
// coverage taken from the alpha of SDL_ttf's blended rendering.
#pragma once

#include "platform/paint/text_raster.hpp"
#include "platform/sdl/sdl_fonts.hpp"

namespace drownlight {

class SdlTextRaster : public TextRaster {
  public:
    TextMask Render(const std::string& caption, const Font& font, int scale, int wrapWidth,
                    Align align) override;

  private:
    FontCache fonts_;
};

}  // namespace drownlight
