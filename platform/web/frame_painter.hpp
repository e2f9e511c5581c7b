// Draws a screen into an RGBA frame for the browser: the desktop painter's rules (background,
// elements back to front, buttons and check boxes last, the same boxes, borders, hatches,
// dotted lines and control looks), done by the processor into memory that the page puts on
// the screen's canvas.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/resources.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/sdl_scale.hpp"
#include "platform/web/text_raster.hpp"

namespace drownlight {

class FramePainter {
  public:
    using PictureSource = PictureData (*)(int number);

    FramePainter(PixelScale scale, TextRaster& text, PictureSource pictures = PictureResource);

    // Draws the whole client area into the frame, sized to the screen.
    void Paint(const Screen& screen);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // RGBA, row by row from the top, Width() * Height() * 4 bytes.
    const std::uint8_t* Pixels() const {
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }

    static constexpr Color kMissing{255, 0, 255};

  private:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct TextLook {
        std::string caption;
        Font font;
        Color color;
        int wrapWidth = 0;
        Align align = Align::Left;
        bool operator==(const TextLook& other) const;
    };
    struct CachedText {
        TextLook look;
        bool made = false;
        TextMask mask;
    };

    void DrawElement(const Element& e, int index);
    void DrawPicture(int number, const Rect& box);
    void DrawLabel(const Element& e, int index);
    void DrawShape(const Element& e);
    void DrawLine(const Element& e);
    void DrawCheckBox(const Element& e, int index);
    void DrawButton(const Element& e, int index);
    void DrawText(int index, const TextLook& look, const Rect& box, bool centreVertically);

    Rect Box(const Element& e) const;
    void Fill(Rect r, Color color);
    void Frame(const Rect& r, Color color, int thickness);

    PixelScale scale_;
    TextRaster& text_;
    PictureSource pictures_;
    std::map<int, PictureData> pictureCache_;
    std::vector<CachedText> texts_;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0, height_ = 0;
    Rect clip_;
};

}  // namespace drownlight
