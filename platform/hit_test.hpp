// What the mouse points at and what counts as a click, the same in every backend: the topmost
// shown button or check box under a pixel of a screen's drawing, and a press and a release on the
// same one.
#pragma once

#include "platform/pixel_scale.hpp"
#include "platform/screen.hpp"

namespace drownlight {

// The topmost shown button or check box under pixel (x, y) of the screen drawn at `scale` (its
// client area's corner at 0, 0), or -1. The boxes are converted as the painter converts them, so
// what is hit is what is seen.
int HitTest(const Screen& screen, PixelScale scale, int x, int y);

// Whether the pointer shows the coin over element `hit` (a HitTest answer).
bool CoinPointerOver(const Screen& screen, int hit);

// A click is a press and a release of the left button on the same button or check box of the
// same screen, still shown; a release anywhere else clicks nothing.
class ClickTracker {
  public:
    void Press(const Screen& screen, int hit);
    // The element this release clicks, or -1.
    int Release(const Screen& screen, int hit);
    // The screen is unloaded: a press on it is forgotten.
    void Forget(const Screen& screen);

  private:
    const Screen* pressedScreen_ = nullptr;
    int pressedIndex_ = -1;
};

}  // namespace drownlight
