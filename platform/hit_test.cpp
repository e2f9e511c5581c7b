#include "platform/hit_test.hpp"

namespace drownlight {

int HitTest(const Screen& screen, PixelScale scale, int x, int y) {
    for (int i = static_cast<int>(screen.Elements.size()) - 1; i >= 0; --i) {
        const Element& e = screen.at(i);  // the last drawn lies on top
        if (!e.Visible || (e.Kind != ElementKind::Button && e.Kind != ElementKind::CheckBox))
            continue;
        if (x >= scale.Px(e.Left) && x < scale.Px(e.Left + e.Width) && y >= scale.Px(e.Top) &&
            y < scale.Px(e.Top + e.Height))
            return i;
    }
    return -1;
}

bool CoinPointerOver(const Screen& screen, int hit) {
    return hit >= 0 && hit < static_cast<int>(screen.Elements.size()) && screen.at(hit).PointerOver;
}

void ClickTracker::Press(const Screen& screen, int hit) {
    pressedScreen_ = &screen;
    pressedIndex_ = hit;
}

int ClickTracker::Release(const Screen& screen, int hit) {
    // A handler run between the press and the release may have hidden the screen: a hidden
    // screen takes no click, as the desktop hands none to a window that is not shown.
    const bool click =
        pressedScreen_ == &screen && hit >= 0 && hit == pressedIndex_ && screen.Visible;
    pressedScreen_ = nullptr;
    pressedIndex_ = -1;
    return click ? hit : -1;
}

void ClickTracker::Forget(const Screen& screen) {
    if (pressedScreen_ == &screen) {
        pressedScreen_ = nullptr;
        pressedIndex_ = -1;
    }
}

}  // namespace drownlight
