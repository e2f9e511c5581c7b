#include "game/spread.hpp"

#include "game/game.hpp"
#include "game/losses.hpp"
#include "game/twips.hpp"
#include "game/wrap.hpp"

namespace drownlight {

namespace {

constexpr int kTorpedoes = 4;
constexpr int kGoneAbove = -200;  // a torpedo above this has left the field
constexpr int kParkedTop = -400;

// The torpedo of the current hunter step, or none when SpreadIdx names no torpedo.
Element* Current(Game& game) {
    const int idx = game.state.SpreadIdx;
    if (idx < 0 || idx >= kTorpedoes) return nullptr;
    return &game.playFld.EMissl(idx);
}

// At the hunter's nose, 50 twips above its top-left corner.
void Dock(Game& game, Element& torpedo) {
    const Element& hunter = game.playFld.EShip();
    torpedo.Top = Held(Wide{hunter.Top} - 50);
    torpedo.Left = hunter.Left;
}

// Follow the hunter's sideways move by its full step (no brake), or ride docked.
void FollowHunter(Game& game, int direction) {
    Element* torpedo = Current(game);
    if (!torpedo) return;
    const auto& s = game.state;
    if (s.SpreadOut != False) {
        Move(torpedo->Left, Wide{direction * s.HunterSpeed} * s.Mult);
    } else {
        Dock(game, *torpedo);
    }
}

bool AllGone(Game& game) {
    for (int i = 0; i < kTorpedoes; ++i)
        if (game.playFld.EMissl(i).Top >= kGoneAbove) return false;
    return true;
}

}  // namespace

void SpreadStepA(Game& game) {
    auto& s = game.state;
    auto& pf = game.playFld;
    if (s.SpreadPattern != 1) return;
    if (s.SpreadOut != False) {
        // Fanned: the outer two spread apart at every hunter step.
        const Wide fan = 25 * Wide{s.SpreadFan} * s.Mult;
        Move(pf.EMissl(0).Left, -fan);
        Move(pf.EMissl(2).Left, fan);
    } else if (Element* torpedo = Current(game)) {
        torpedo->Top = Held(Wide{pf.EShip().Top} - 50);
    }
}

void SpreadStepB(Game& game) {
    FollowHunter(game, +1);
}

void SpreadStepC(Game& game) {
    FollowHunter(game, -1);
}

void SpreadStepD(Game& game) {
    auto& pf = game.playFld;
    const Element& hunter = pf.EShip();
    const Element& ship = pf.Ship();
    const Wide left = ship.Left;
    // Below the sub and nearly under it; the shield is not looked at.
    if (hunter.Top > ship.Top && left - 400 < hunter.Left && hunter.Left < left + 300)
        game.state.SpreadOut = True;
}

void SpreadStepE(Game& game) {
    auto& s = game.state;
    auto& pf = game.playFld;
    if (s.SpreadOut == False) return;
    Element* torpedo = Current(game);
    if (torpedo) {
        Move(torpedo->Top, -(6 * Wide{s.HunterSpeed} * s.Mult - 12 * s.SpreadIdx));
        const Wide left = pf.Ship().Left, top = pf.Ship().Top;
        if (s.ShieldUp == False && left - 280 < torpedo->Left && torpedo->Left < left + 300 &&
            top - 350 < torpedo->Top && torpedo->Top < top + 350) {
            PlayerKilled(game);
            // The spread goes on: this one climbs again from the hunter.
            // Quirk: the sub struck at its start by the spread.
            Dock(game, *torpedo);
        }
    }
    for (int i = 0; i < kTorpedoes; ++i)
        if (pf.EMissl(i).Top < kGoneAbove) pf.EMissl(i).Top = kParkedTop;
    if (torpedo) {
        if (torpedo->Left > kMineWrap.right) torpedo->Left = kMineWrap.landLeft;
        if (torpedo->Left < kMineWrap.left) torpedo->Left = kMineWrap.landRight;
    }
    if (AllGone(game)) {
        for (int i = 0; i < kTorpedoes; ++i) Dock(game, pf.EMissl(i));
        s.SpreadOut = False;
        // Straight and fanned spreads take turns, across levels and games.
        s.SpreadPattern += 1;
        if (s.SpreadPattern > 1) s.SpreadPattern = 0;
    }
}

}  // namespace drownlight
