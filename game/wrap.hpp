// The play area's wrap bounds, in twips of the play field's client area, for a piece's top-left
// corner. A piece that passes a bound (strictly) reappears at the far side, at its row's landing
// place. The bounds differ a little from piece to piece; the differences are the game's own.
#pragma once

namespace drownlight {

struct WrapBounds {
    int left, right, top, bottom;  // passing one of these wraps a piece
    int landRight;                 // where a piece that passed the left bound lands
    int landLeft;                  // ... the right bound
    int landBottom;                // ... the top bound
    int landTop;                   // ... the bottom bound
};

// clang-format off
//                                         left  right   top bottom   landR  landL  landB  landT
inline constexpr WrapBounds kSubWrap      {-360,  7500, -370,  5500,   7500,  -360,  5500,  -370};  // the sub: lands on the opposite bound
inline constexpr WrapBounds kMineWrap     {-360,  7500, -370,  5500,   7450,  -355,  5450,  -365};  // mines, torpedoes, spread: a little inside
inline constexpr WrapBounds kTreasureWrap {-340,  7480, -350,  5480,   7430,  -335,  5430,  -345};  // the treasure's smaller square
// clang-format on

// The hunter leaves only at the top, and comes back from below the bottom.
inline constexpr int kHunterGoneAbove = -250;
inline constexpr int kHunterReturnsAt = 5600;

}  // namespace drownlight
