/*
 * Turns a caption into a coverage mask: the cached SDL_ttf font for the font and scale renders it
 * in white, wrapped and aligned when a wrap width is given, the surface is brought to ARGB8888
 * when SDL_ttf gave another format, and each pixel's alpha byte is copied row by row into a
 * width-by-height array. A missing font, an empty caption or a failed render or conversion returns
 * the mask as it was made, without pixels.
 */
#include "platform/sdl/sdl_text_raster.hpp"

namespace drownlight {

TextMask SdlTextRaster::Render(const std::string& caption, const Font& font, int scale,
                               int wrapWidth, Align align) {
    TextMask mask;
    TTF_Font* ttf = fonts_.Get(font, scale);
    if (!ttf || caption.empty()) return mask;
    // White on nothing: the alpha of each pixel is the letter's coverage.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = nullptr;
    if (wrapWidth > 0) {
        // Indexed by the Align's value, so left, centre and right must keep the values 0, 1 and 2.
        static constexpr int kWrapAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                             TTF_WRAPPED_ALIGN_RIGHT};
        TTF_SetFontWrappedAlign(ttf, kWrapAlign[static_cast<int>(align)]);
        rendered = TTF_RenderUTF8_Blended_Wrapped(ttf, caption.c_str(), white,
                                                  static_cast<Uint32>(wrapWidth));
    } else {
        rendered = TTF_RenderUTF8_Blended(ttf, caption.c_str(), white);
    }
    if (!rendered) return mask;
    SDL_Surface* surface = rendered;
    // In ARGB8888 each pixel is one 32-bit word with alpha in its top byte, which the shift by 24
    // below takes.
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return mask;
    }
    // Rows are stepped by the surface's pitch, which may be more than four bytes a pixel; if the
    // lock fails no size or coverage is set.
    if (SDL_LockSurface(surface) == 0) {
        mask.width = surface->w;
        mask.height = surface->h;
        mask.coverage.resize(static_cast<std::size_t>(mask.width) * mask.height);
        for (int y = 0; y < mask.height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < mask.width; ++x)
                mask.coverage[static_cast<std::size_t>(y) * mask.width + x] =
                    static_cast<std::uint8_t>(row[x] >> 24);
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return mask;
}

}  // namespace drownlight
