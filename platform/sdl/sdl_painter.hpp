// Draws a screen onto an SDL renderer: background colour and picture, then the elements in
// their stacking order, buttons and check boxes last.
//
// On a target that keeps its pixels (the software renderer on a window's own surface) only what
// changed is drawn again: the painter keeps the look of every element as it last drew it, and
// redraws, clipped to the boxes that changed, everything that lies in them. On any other target
// a change redraws the whole screen. Nothing changed: nothing is drawn.
//
// Pictures become textures when first drawn, magnified to the scale on the software renderer and,
// when opaque, in the target's own pixel format, so that drawing them is a plain copy; a picture
// no shown element uses any more is let go. Text is rendered once per caption (or look) change.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "assets/resources.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/sdl_fonts.hpp"
#include "platform/sdl/sdl_scale.hpp"

namespace drownlight {

class ScreenPainter {
  public:
    using PictureSource = PictureImage (*)(int number);

    // `format` is the target's pixel format.
    ScreenPainter(SDL_Renderer* renderer, PixelScale scale, FontCache& fonts,
                  Uint32 format = SDL_PIXELFORMAT_ARGB8888, PictureSource pictures = DecodePicture);
    ~ScreenPainter();
    ScreenPainter(const ScreenPainter&) = delete;
    ScreenPainter& operator=(const ScreenPainter&) = delete;

    // Draws what changed since the last call: everything the first time and after Invalidate.
    // Returns the areas drawn, in client pixels (none when nothing changed); the caller shows
    // them.
    const std::vector<SDL_Rect>& Paint(const Screen& screen);
    // The areas the last Paint drew.
    const std::vector<SDL_Rect>& Drawn() const { return changed_; }
    // The next Paint draws the whole client area.
    void Invalidate() { valid_ = false; }
    // Pictures held as textures, for the tests.
    std::size_t PictureCount() const { return pictureTextures_.size(); }

    // The picture drawn where a picture is missing: plainly wrong, so it is seen.
    static constexpr Color kMissing{255, 0, 255};

  private:
    struct PictureTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // game pixels
        bool opaque = false;
        unsigned used = 0;  // the last Paint that needed it
    };
    // A picture at its natural size (0 x 0), or stretched to a box of that many window pixels.
    using PictureKey = std::tuple<int, int, int>;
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

    // Everything that lies in `area`, clipped to it.
    void Redraw(const Screen& screen, const SDL_Rect& area);
    // The window pixels an element covers when drawn; empty when it draws nothing.
    SDL_Rect Bounds(const Element& element);
    void DrawElement(const Element& element, int index);
    void DrawPicture(int number, const SDL_Rect& box, bool stretch);
    void DrawLabel(const Element& element, int index);
    void DrawShape(const Element& element);
    void DrawLine(const Element& element);
    void DrawCheckBox(const Element& element, int index);
    void DrawButton(const Element& element, int index);
    // Text in its box, aligned and clipped to the box, starting at its top.
    void DrawText(int index, const TextLook& look, const SDL_Rect& box, bool centreVertically);

    PictureTexture& Picture(int number, int stretchW = 0, int stretchH = 0);
    // A picture's natural size in game pixels (0 x 0 when there is none).
    SDL_Point PictureSize(int number);
    const TextTexture* Text(int index, const TextLook& look);

    SDL_Rect Box(const Element& element) const;
    void SetColor(Color color);
    void Fill(const SDL_Rect& rect, Color color);
    void Frame(const SDL_Rect& rect, Color color, int thickness);
    // The keyboard focus: a dotted frame, one game pixel wide, inside the rectangle.
    void FocusFrame(const SDL_Rect& rect, Color color);

    SDL_Renderer* renderer_;
    PixelScale scale_;
    FontCache& fonts_;
    Uint32 format_;
    PictureSource pictures_;
    bool software_ = false;  // the software renderer: pictures made at window size, and the
                             // target keeps what was drawn
    std::map<PictureKey, PictureTexture> pictureTextures_;
    std::map<int, SDL_Point> pictureSizes_;
    unsigned paints_ = 0;
    std::vector<TextTexture> texts_;  // by element index
    std::vector<SDL_Rect> rects_;     // scratch for batched fills

    // What was drawn last: the screen's look and each element's.
    bool valid_ = false;
    Color drawnBack_;
    int drawnPicture_ = 0;
    SDL_Rect drawnWhole_{};
    std::vector<Element> drawn_;
    std::vector<SDL_Rect> changed_;  // the areas drawn by the last Paint
    SDL_Rect clip_{};                // the area being drawn
};

}  // namespace drownlight
