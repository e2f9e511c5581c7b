// Draws a screen into pixels, for every backend: background colour and picture, then the elements
// in their stacking order, buttons and check boxes last. The backend only shows what it drew.
//
// The target keeps its pixels between calls, so only what changed is drawn again: the painter
// keeps the look of every element as it last drew it, and redraws, clipped to the boxes that
// changed, everything that lies in them. Nothing changed: nothing is drawn.
//
// Pictures are kept at their own size and enlarged to the scale only where a box is being drawn,
// so no enlarged copy of a picture is ever held; a picture no shown element uses any more is let
// go. Text comes from a TextRaster as coverage masks, made once per caption (or look) change.
//
// Buttons and check boxes draw their caption inside their own box (CaptionBox); a focused one
// (its Focused look, set by the window layer) has a dotted frame around it, drawn again like any
// other change of look.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "assets/resources.hpp"
#include "platform/paint/pixel_ops.hpp"
#include "platform/paint/pixel_target.hpp"
#include "platform/paint/text_raster.hpp"
#include "platform/pixel_scale.hpp"
#include "platform/screen.hpp"

namespace drownlight {

class ScreenPainter {
  public:
    using PictureSource = PictureImage (*)(int number);

    ScreenPainter(PixelScale scale, TextRaster& text, PictureSource pictures = DecodePicture);

    // Draws what changed since the last call into the target, the screen's client area at its
    // top left corner: everything the first time, after Invalidate and when the target's channel
    // order changes. Returns the boxes drawn (none when nothing changed); the caller shows them.
    const std::vector<PixelBox>& Paint(const Screen& screen, const PixelTarget& target);
    // The boxes the last Paint drew.
    const std::vector<PixelBox>& Drawn() const { return changed_; }
    // The next Paint draws the whole client area (the target lost what it held).
    void Invalidate() { valid_ = false; }
    PixelScale Scale() const { return scale_; }
    // Pictures held and the bytes they take, for the tests.
    std::size_t PictureCount() const { return pictures_.size(); }
    std::size_t PictureBytes() const;

    // The picture drawn where a picture is missing: plainly wrong, so it is seen.
    static constexpr Color kMissing{255, 0, 255};

  private:
    struct HeldPicture {
        NativePicture picture;
        unsigned used = 0;  // the last Paint that needed it
    };
    // What makes a caption's mask: its colour is laid on at drawing.
    struct TextLook {
        std::string caption;
        Font font;
        int wrapWidth = 0;  // pixels; 0 for a single line
        Align align = Align::Left;
        friend bool operator==(const TextLook&, const TextLook&) = default;
    };
    struct HeldText {
        TextLook look;
        bool made = false;  // rendered (or tried) for this look
        TextMask mask;
    };

    // Everything that lies in `area`, clipped to it.
    void Redraw(const Screen& screen, const PixelBox& area);
    // The pixels an element covers when drawn; empty when it draws nothing.
    PixelBox Bounds(const ElementLook& element);
    void DrawElement(const Element& element, int index);
    void DrawPicture(int number, const PixelBox& box);
    void DrawLabel(const Element& element, int index);
    void DrawShape(const Element& element);
    void DrawLine(const Element& element);
    void DrawCheckBox(const Element& element, int index);
    void DrawButton(const Element& element, int index);
    // Text in its box, aligned and clipped to the box, from its top or centred on its height.
    void DrawText(int index, const TextLook& look, Color color, const PixelBox& box,
                  bool centreVertically);

    const NativePicture& Picture(int number);
    // A picture's own size in game pixels (0 x 0 when there is none).
    PixelBox PictureSize(int number);
    const TextMask& Text(int index, const TextLook& look);

    PixelBox Box(const ElementLook& element) const;
    // The check box's square, centred on its height.
    PixelBox CheckMark(const PixelBox& box) const;
    // Where a button's or check box's caption is drawn.
    PixelBox CaptionBox(const Element& element) const;
    // The keyboard focus of a focused button or check box: a dotted frame around its caption.
    void DrawFocus(const Element& element);

    PixelScale scale_;
    TextRaster& text_;
    PictureSource source_;
    PixelWriter out_;
    ChannelOrder order_;  // the order the held pictures are in
    std::map<int, HeldPicture> pictures_;
    std::map<int, PixelBox> pictureSizes_;
    unsigned paints_ = 0;
    std::vector<HeldText> texts_;  // by element index

    // What was drawn last: the screen's look and each element's.
    bool valid_ = false;
    Color drawnBack_;
    int drawnPicture_ = 0;
    PixelBox drawnWhole_;
    std::vector<ElementLook> drawn_;
    std::vector<PixelBox> changed_;  // the boxes drawn by the last Paint
};

}  // namespace drownlight
