// The fonts of the labels, check boxes and buttons, opened from the embedded font files once per
// face, weight, slant, underline and pixel size, and kept while the program runs.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <tuple>

#include "platform/element.hpp"

namespace drownlight {

class FontCache {
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font for a label's Font at `scale` desktop pixels per game pixel; nullptr when there
    // is no font file or it cannot be opened (the text is then not drawn).
    TTF_Font* Get(const Font& font, int scale);

    // Points to pixels at 96 dots per inch, times the scale.
    static int PixelSize(double points, int scale);

  private:
    using Key = std::tuple<int, bool, bool, bool, int>;  // face, bold, italic, underline, px
    std::map<Key, TTF_Font*> fonts_;
    bool ready_ = false;
};

}  // namespace drownlight
