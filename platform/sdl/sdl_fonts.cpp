#include "platform/sdl/sdl_fonts.hpp"

#include <cmath>

#include "assets/resources.hpp"

namespace drownlight {

FontCache::FontCache() {
    // Every cache starts its own count, so one ending (a test's canvas) leaves the others' fonts.
    ready_ = TTF_Init() == 0;
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    // TTF_Init counts its callers, so this quits only our own init.
    if (ready_) TTF_Quit();
}

int FontCache::PixelSize(double points, int scale) {
    const int px = static_cast<int>(std::lround(points * 96.0 / 72.0 * scale));
    return px < 1 ? 1 : px;
}

TTF_Font* FontCache::Get(const Font& font, int scale) {
    if (!ready_) return nullptr;
    const int px = PixelSize(font.points, scale);
    const Key key{static_cast<int>(font.face), font.bold, font.italic, font.underline, px};
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;

    // The file of the right weight and slant; failing that the regular file, made bold or
    // slanted by SDL_ttf.
    int style = font.underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL;
    std::span<const std::uint8_t> file = FontResource(font.face, font.bold, font.italic);
    if (file.empty()) {
        file = FontResource(font.face, false, false);
        if (font.bold) style |= TTF_STYLE_BOLD;
        if (font.italic) style |= TTF_STYLE_ITALIC;
    }
    TTF_Font* opened = nullptr;
    if (!file.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        opened = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (opened) TTF_SetFontStyle(opened, style);
    }
    fonts_[key] = opened;  // a failure is remembered too, so it is not retried every frame
    return opened;
}

}  // namespace drownlight
