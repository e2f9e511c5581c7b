#include "game/hunter.hpp"

#include "game/contact.hpp"
#include "game/game.hpp"
#include "game/losses.hpp"
#include "game/spread.hpp"
#include "game/twips.hpp"
#include "game/wrap.hpp"

namespace drownlight {

void HunterKnockBack(Game& game) {
    if (game.state.HunterBrake <= 0) return;
    auto& pf = game.playFld;
    Element& hunter = pf.EShip();
    // Each test sees the hunter where the one before left it: one tick may push it 800 down.
    for (Element* torpedo : {&pf.PF1WB(), &pf.PF2EB(), &pf.PF3NB(), &pf.PF4SB()})
        if (ContactBox(hunter, *torpedo)) Move(hunter.Top, 200);
}

void HunterStrike(Game& game) {
    auto& pf = game.playFld;
    if (game.state.ShieldUp == False && ContactBox(pf.EShip(), pf.Ship())) PlayerKilled(game);
}

void HunterLoop(Game& game) {
    auto& s = game.state;
    for (s.SpreadIdx = 0; s.SpreadIdx <= 3; ++s.SpreadIdx) HunterStep(game);
}

void HunterStep(Game& game) {
    auto& s = game.state;
    auto& pf = game.playFld;
    Element& hunter = pf.EShip();
    const Element& ship = pf.Ship();

    if (s.HunterClimbs == 1) {
        // Faster once it has risen above the sub; out at the top, back in at the bottom.
        const Wide unit = Held(Wide{s.Level} * s.Mult);
        Move(hunter.Top, -4 * unit);
        if (hunter.Top < ship.Top) Move(hunter.Top, -3 * unit);
        if (hunter.Top < kHunterGoneAbove) hunter.Top = kHunterReturnsAt;
    }
    SpreadStepA(game);
    if (s.HunterClimbs == 0) s.HunterBrake = 0;

    // Right, then left from where that left it: near the sub it settles instead of jittering.
    const Wide step = Wide{s.HunterSpeed - s.HunterBrake} * s.Mult;
    if (hunter.Left < ship.Left) {
        Move(hunter.Left, step);
        SpreadStepB(game);
    }
    if (hunter.Left > ship.Left) {
        Move(hunter.Left, -step);
        SpreadStepC(game);
    }
    SpreadStepD(game);
    SpreadStepE(game);
}

}  // namespace drownlight
