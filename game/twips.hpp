// Arithmetic on positions, which are whole twips held in an int.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace drownlight {

// Play keeps every position within a few thousand twips of the field and every step and factor
// small, but drownlight-sim can set any of them to any 32-bit value. So sums and products are
// taken in 64 bits, and a position that would pass the end of the int range stops there: every
// result inside that range is the plain one.
using Wide = std::int64_t;

inline int Held(Wide twips) {
    return static_cast<int>(
        std::clamp<Wide>(twips, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// position + step, stopping at the end of the range.
inline void Move(int& position, Wide step) {
    position = Held(position + step);
}

}  // namespace drownlight
