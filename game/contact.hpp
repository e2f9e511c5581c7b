// The play field's contact test between two sprites, measured between top-left corners.
#pragma once

#include "game/twips.hpp"
#include "platform/element.hpp"

namespace drownlight {

// Sprite x lies in sprite y's contact box (all comparisons strict).
inline bool ContactBox(const Element& x, const Element& y) {
    const Wide left = y.Left, top = y.Top;
    return x.Left > left - 400 && x.Left < left + 300 && x.Top > top - 350 && x.Top < top + 350;
}

}  // namespace drownlight
