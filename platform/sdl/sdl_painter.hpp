// Draws a screen onto an SDL renderer: background colour and picture, then the elements in
// their stacking order, buttons and check boxes last. Pictures are made into textures once;
// text is rendered once per caption (or look) change and kept.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "assets/resources.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/sdl_fonts.hpp"
#include "platform/sdl/sdl_scale.hpp"

namespace drownlight {

class ScreenPainter {
  public:
    using PictureSource = PictureData (*)(int number);

    ScreenPainter(SDL_Renderer* renderer, PixelScale scale, FontCache& fonts,
                  PictureSource pictures = PictureResource);
    ~ScreenPainter();
    ScreenPainter(const ScreenPainter&) = delete;
    ScreenPainter& operator=(const ScreenPainter&) = delete;

    // Draws the whole client area. The caller presents it.
    void Paint(const Screen& screen);

    // The picture drawn where a picture is missing: plainly wrong, so it is seen.
    static constexpr Color kMissing{255, 0, 255};

  private:
    struct PictureTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // game pixels
    };
    struct TextLook {
        std::string caption;
        Font font;
        Color color;
        int wrapWidth = 0;  // pixels; 0 for a single line
        Align align = Align::Left;
        bool operator==(const TextLook& other) const;
    };
    struct TextTexture {
        TextLook look;
        bool made = false;  // rendered (or tried) for this look
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // window pixels
    };

    void DrawElement(const Element& element, int index);
    void DrawPicture(int number, const SDL_Rect& box);
    void DrawLabel(const Element& element, int index);
    void DrawShape(const Element& element);
    void DrawLine(const Element& element);
    void DrawCheckBox(const Element& element, int index);
    void DrawButton(const Element& element, int index);
    // Text in its box, aligned and clipped to the box, starting at its top.
    void DrawText(int index, const TextLook& look, const SDL_Rect& box, bool centreVertically);

    const PictureTexture& Picture(int number);
    const TextTexture* Text(int index, const TextLook& look);

    SDL_Rect Box(const Element& element) const;
    void SetColor(Color color);
    void Fill(const SDL_Rect& rect, Color color);
    void Frame(const SDL_Rect& rect, Color color, int thickness);

    SDL_Renderer* renderer_;
    PixelScale scale_;
    FontCache& fonts_;
    PictureSource pictures_;
    bool magnifyOnce_ = false;  // pictures are made at window size (the software renderer)
    std::map<int, PictureTexture> pictureTextures_;
    std::vector<TextTexture> texts_;  // by element index
    std::vector<SDL_Rect> rects_;     // scratch for batched fills
};

}  // namespace drownlight
