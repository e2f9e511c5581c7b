// The play field's contact test between two sprites, measured between top-left corners.
#pragma once

#include "platform/element.hpp"

namespace drownlight {

// Sprite x lies in sprite y's contact box (all comparisons strict).
inline bool ContactBox(const Element& x, const Element& y) {
    return x.Left > y.Left - 400 && x.Left < y.Left + 300 && x.Top > y.Top - 350 &&
           x.Top < y.Top + 350;
}

}  // namespace drownlight
