// The game's invariants, which hold after every tick of any game a player can play: checked by
// the soak after each of its random games' ticks and by the replay fuzzer after each tick of a
// recording it plays.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "game/game.hpp"

namespace drownlight::testing {

// Where each kind of sprite can be after a tick, in twips, from the rules that move and wrap it
// (the field is 7470 by 5640; every wrap sets a position just beyond the opposite edge).
struct Bounds {
    int left, right, top, bottom;
};
// Mines wrap into -360..7500 by -370..5500; a hit sends one to Left -400.
constexpr Bounds kMine = {-400, 7500, -370, 5500};
// The sub wraps only at the edge it heads for; a transport may put it as low as 5900.
constexpr Bounds kSub = {-360, 7500, -370, 5900};
// Torpedoes set out 480 twips from the sub and wrap where they fly.
constexpr Bounds kTorpedo = {-840, 7980, -850, 6380};
// The hunter closes on the sub by at most 220 a step; it wraps at the top to 5600, and a
// knock-back (200 a torpedo, only while it touches one, all above 5900 + 350) pushes it down.
constexpr Bounds kHunter = {-580, 7720, -250, 6450};
// The spread rides 50 above the hunter or climbs to its park at -400; a fanned outer torpedo
// moves up to 400 a step for three steps after its own wrap.
constexpr Bounds kSpread = {-1560, 7900, -400, 6450};
// The treasure is placed up to 7600 by 6000 and wraps into -340..7480 by -350..5480.
constexpr Bounds kTreasure = {-340, 7600, -350, 6000};

// What is broken after a tick, in words; empty when every invariant holds. `cheat`: the game
// began in cheat mode (a bigger battery).
inline std::string BrokenInvariant(Game& game, bool cheat) {
    const State& s = game.state;
    PlayField& pf = game.playFld;
    auto within = [](const Element& e, const Bounds& b, const char* what) {
        if (e.Left >= b.left && e.Left <= b.right && e.Top >= b.top && e.Top <= b.bottom)
            return std::string();
        std::ostringstream text;
        text << what << " " << e.Name << " at (" << e.Left << ", " << e.Top << ")";
        return text.str();
    };
    if (s.Lives < 0) return "Lives " + std::to_string(s.Lives);
    if (s.Shields < 0) return "Shields " + std::to_string(s.Shields);
    const int fullBattery = cheat ? 200 : 99;
    if (s.Weapons < 0 || s.Weapons > fullBattery) return "Weapons " + std::to_string(s.Weapons);
    const bool shown[] = {pf.PF1WB().Visible, pf.PF2EB().Visible, pf.PF3NB().Visible,
                          pf.PF4SB().Visible};
    for (const bool one : shown)
        if (one != shown[0]) return "the four torpedoes are not shown together";
    if ((s.VolleyOut != False) != shown[0])
        return "VolleyOut " + std::to_string(s.VolleyOut) + " with the torpedoes " +
               (shown[0] ? "shown" : "hidden");
    if (s.SpreadPattern != 0 && s.SpreadPattern != 1)
        return "SpreadPattern " + std::to_string(s.SpreadPattern);
    if ((s.ShieldUp != False) != pf.PShield().Visible)
        return "ShieldUp and the shield's picture disagree";
    if (s.ShieldAge < 0 || s.ShieldAge > s.PShValMax)
        return "ShieldAge " + std::to_string(s.ShieldAge);
    if (s.Level < 1 || s.Level > 13) return "Level " + std::to_string(s.Level);
    if (s.TreasuresGot < 0 || s.TreasuresGot > s.TreasuresNeeded)
        return "TreasuresGot " + std::to_string(s.TreasuresGot);
    if (s.Score < 0 || s.TopScore < s.Score) return "Score or TopScore";
    if (!std::isfinite(pf.Left) || !std::isfinite(pf.Top))
        return "the play field's place is not finite";

    std::string broken;
    auto check = [&](const Element& e, const Bounds& b, const char* what) {
        if (broken.empty()) broken = within(e, b, what);
    };
    for (int i = 0; i < 13; ++i) {
        check(pf.Aster1(i), kMine, "mine");
        check(pf.Aster2(i), kMine, "exploding mine");
    }
    for (int i = 0; i < 4; ++i) check(pf.EMissl(i), kSpread, "spread torpedo");
    check(pf.Ship(), kSub, "sub");
    check(pf.PShield(), kSub, "shield");
    for (const Element* torpedo : {&pf.PF1WB(), &pf.PF2EB(), &pf.PF3NB(), &pf.PF4SB()})
        check(*torpedo, kTorpedo, "torpedo");
    check(pf.EShip(), kHunter, "hunter");
    check(pf.TWatt(), kTreasure, "treasure");
    return broken;
}

}  // namespace drownlight::testing
