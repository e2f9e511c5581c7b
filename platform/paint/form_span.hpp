// The rows of a shape's form: the spans the painter fills for a rectangle, circle or rounded
// rectangle.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/element.hpp"

namespace drownlight {

// The part of row y of a w x h form, shrunk by `inset` pixels all round, as [x0, x1); false
// when the row misses it. Circles take the largest circle centred in the box.
inline bool FormSpan(ShapeForm form, int w, int h, int inset, int y, int& x0, int& x1) {
    if (form == ShapeForm::Circle) {
        const double r = std::min(w, h) / 2.0 - inset;
        const double dy = y + 0.5 - h / 2.0;
        if (r <= 0 || std::abs(dy) >= r) return false;
        const double half = std::sqrt(r * r - dy * dy);
        x0 = static_cast<int>(std::ceil(w / 2.0 - half - 0.5));
        x1 = static_cast<int>(std::floor(w / 2.0 + half - 0.5)) + 1;
        return x1 > x0;
    }
    if (y < inset || y >= h - inset || w - 2 * inset <= 0) return false;
    x0 = inset;
    x1 = w - inset;
    if (form == ShapeForm::RoundedRectangle) {
        // Corners of a quarter of the shorter side, less the inset.
        const double r = std::max(std::min(w, h) / 4.0 - inset, 0.0);
        const double top = inset + r;
        const double bottom = h - inset - r;
        const double yc = y + 0.5;
        double dy = 0;
        if (yc < top) dy = top - yc;
        if (yc > bottom) dy = yc - bottom;
        if (dy > 0) {
            const int indent =
                static_cast<int>(std::lround(r - std::sqrt(std::max(r * r - dy * dy, 0.0))));
            x0 += indent;
            x1 -= indent;
        }
    }
    return x1 > x0;
}

}  // namespace drownlight
