#include "game/mines.hpp"

#include <algorithm>

#include "game/contact.hpp"
#include "game/game.hpp"
#include "game/losses.hpp"
#include "game/twips.hpp"
#include "game/wrap.hpp"

namespace drownlight {

namespace {

struct Step {
    int dx, dy;
};

// Twips per tick at Mult 1: a row for each of levels 1 to 9 and one for every level from 10 up,
// a step for each of mines 0 to 11. Mine 12 has none.
constexpr int kRows = 10;
constexpr int kMinesInTable = 12;
// clang-format off
constexpr Step kMineSteps[kRows][kMinesInTable] = {
    // mine 0     1             2             3             4             5             6             7             8             9             10            11
    {{-30, -15},   {-10, 15},    {40, 20},     {-5, -25},    {25, 10},     {10, 5},      {-25, 25},    {5, -10},     {35, -30},    {30, -20},    {20, 5},      {-20, 30}},  // level 1
    {{5, 5},       {10, 8},      {15, 10},     {20, 12},     {25, 15},     {30, 20},     {30, 20},     {35, 22},     {40, 25},     {45, 28},     {50, 30},     {55, 35}},  // level 2: down and right
    {{-60, 35},    {70, 40},     {20, 20},     {75, -30},    {-25, -45},   {-55, 15},    {55, -55},    {60, 35},     {-30, -30},   {50, 50},     {40, 40},     {-60, -40}},  // level 3
    {{-100, -60},  {-90, -65},   {50, -40},    {45, -30},    {-25, -45},   {-75, -15},   {65, -50},    {80, -5},     {-50, -30},   {15, -50},    {60, -40},    {-60, -25}},  // level 4
    {{-130, -110}, {-120, -105}, {-110, -100}, {-100, -95},  {-90, -90},   {-80, -80},   {-70, -70},   {-45, -45},   {-35, -35},   {-25, -25},   {-15, -15},   {-5, -5}},  // level 5: up and left
    {{-20, 140},   {-20, 140},   {-15, 140},   {-10, 140},   {-5, 140},    {0, 140},     {5, 140},     {10, 140},    {15, 140},    {20, 140},    {25, 140},    {25, 140}},  // level 6: falling at 140
    {{140, 100},   {100, -120},  {25, -50},    {50, 75},     {-30, 35},    {-120, 15},   {40, 40},     {20, 20},     {-15, -15},   {5, 5},       {-90, 80},    {65, -100}},  // level 7
    {{-100, -90},  {70, 50},     {25, -10},    {5, 5},       {-120, -120}, {0, 75},      {-40, 75},    {30, 20},     {100, -110},  {-15, 15},    {0, 85},      {0, 100}},  // level 8
    {{140, 15},    {100, 15},    {25, 15},     {50, 15},     {30, 15},     {120, 15},    {40, 15},     {20, 15},     {15, 15},     {5, 15},      {90, 15},     {65, 15}},  // level 9: sinking at 15, drifting right
    {{10, 150},    {25, 150},    {120, 100},   {125, 110},   {130, 115},   {135, 120},   {140, 125},   {145, 130},   {150, 135},   {155, 140},   {160, 145},   {165, 150}},  // levels 10 and up: fast, down and right
};
// clang-format on

}  // namespace

void GetRdsSpeeds(Game& game) {
    auto& s = game.state;
    // Quirk: mine 12 has no step of its own and keeps mine 11's.
    if (s.MineIdx < 0 || s.MineIdx >= kMinesInTable) return;
    // The game only plays levels 1 to 12; anything below 1 takes the first row.
    const int row = std::clamp(s.Level, 1, kRows) - 1;
    const Step step = kMineSteps[row][s.MineIdx];
    s.MineDX = Held(Wide{s.Mult} * step.dx);
    s.MineDY = static_cast<std::int16_t>(Wide{s.Mult} * step.dy);
}

void MinePass(Game& game) {
    auto& s = game.state;
    auto& pf = game.PlayFld();
    // Quirk: loop counters end one past (MineIdx is 13 after the pass).
    for (s.MineIdx = 0; s.MineIdx <= 12; ++s.MineIdx) {
        GetRdsSpeeds(game);
        Element& mine = pf.Aster1(s.MineIdx);
        Move(mine.Left, s.MineDX);
        Move(mine.Top, s.MineDY);
        if (mine.Left > kMineWrap.right) mine.Left = kMineWrap.landLeft;
        if (mine.Left < kMineWrap.left) mine.Left = kMineWrap.landRight;
        if (mine.Top < kMineWrap.top) mine.Top = kMineWrap.landBottom;
        if (mine.Top > kMineWrap.bottom) mine.Top = kMineWrap.landTop;
        if (s.ShieldUp == False && ContactBox(mine, pf.Ship())) PlayerKilled(game);
    }
}

}  // namespace drownlight
