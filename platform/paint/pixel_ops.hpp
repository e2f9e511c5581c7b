// The painter's pixel work on a target: boxes filled with a colour, pictures enlarged straight
// from their own pixels into the box being drawn, and text masks blended in a colour. Everything
// is clipped to the area being drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/resources.hpp"
#include "platform/paint/pixel_target.hpp"
#include "platform/paint/text_raster.hpp"

namespace drownlight {

// A picture at its own size, its pixels in a target's channel order. Its alpha channel (0 to 255
// a pixel) is kept only when the picture has a mask.
struct NativePicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> alpha;  // empty: opaque

    bool Missing() const { return width <= 0 || height <= 0; }
    bool Opaque() const { return alpha.empty(); }
};

// The picture in that order; Missing() when the image holds no picture.
NativePicture MakeNativePicture(const PictureImage& image, ChannelOrder order);

// `over` laid on `under` with coverage `alpha` (0 to 255), channel by channel, rounded as SDL's
// software blitter does on the desktop (the pictures stay what they were when SDL drew them).
std::uint32_t Blend(std::uint32_t under, Color over, int alpha, ChannelOrder order);

class PixelWriter {
  public:
    void SetTarget(const PixelTarget& target) { target_ = target; }
    const PixelTarget& Target() const { return target_; }
    // Where the calls below may draw (within the target).
    void SetClip(const PixelBox& clip) { clip_ = Intersect(clip, target_.Whole()); }
    const PixelBox& Clip() const { return clip_; }

    void Fill(const PixelBox& box, Color color);
    // The four sides of a box, `thickness` pixels wide, inside it.
    void Frame(const PixelBox& box, Color color, int thickness);
    // The same one `unit` wide and dotted: every other unit along each side, from the corners.
    void DottedFrame(const PixelBox& box, Color color, int unit);
    // The picture enlarged (or shrunk) to fill the box, each pixel of the box taking the picture's
    // pixel under its top left corner; masked pixels show what lies beneath.
    void Picture(const NativePicture& picture, const PixelBox& box);
    // The mask with its top left corner at (x, y), in that colour, drawn only inside `within`.
    void Text(const TextMask& mask, int x, int y, Color color, const PixelBox& within);

  private:
    PixelTarget target_;
    PixelBox clip_;
    std::vector<int> columns_;  // scratch: the picture's column for each column drawn
};

}  // namespace drownlight
