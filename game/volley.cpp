#include "game/volley.hpp"

#include "game/contact.hpp"
#include "game/game.hpp"
#include "game/hunter.hpp"
#include "game/losses.hpp"
#include "game/twips.hpp"
#include "game/wrap.hpp"

namespace drownlight {

namespace {

constexpr int kLaunchOffset = 480;  // twips from the sub
constexpr int kStepAcross = 160;    // west and east torpedoes, twips per tick, never scaled
constexpr int kStepUpDown = 150;    // north and south torpedoes
constexpr int kLastStep = 8;        // the volley vanishes after its ninth step

bool VolleyVisible(PlayField& pf) {
    return pf.PF1WB().Visible && pf.PF2EB().Visible && pf.PF3NB().Visible && pf.PF4SB().Visible;
}

// One unit of the battery, and the four torpedoes set out from the sub, each shown as it is
// placed.
void Launch(Game& game) {
    auto& s = game.state;
    PlayField& pf = game.PlayFld();
    s.VolleyOut = True;
    s.Weapons = static_cast<std::int16_t>(s.Weapons - 1);
    pf.WeapLbl().Caption = Decimal(s.Weapons);

    const Element& ship = pf.Ship();
    const Wide left = ship.Left;
    const Wide top = ship.Top;
    struct Placement {
        Element& torpedo;
        Wide left, top;
    } placements[] = {
        {pf.PF1WB(), left - kLaunchOffset, top},
        {pf.PF2EB(), left + kLaunchOffset, top},
        {pf.PF3NB(), left, top - kLaunchOffset},
        {pf.PF4SB(), left, top + kLaunchOffset},
    };
    for (Placement& p : placements) {
        p.torpedo.Left = Held(p.left);
        p.torpedo.Top = Held(p.top);
        p.torpedo.Visible = true;
    }
    s.VolleyAge = 0;
}

// The torpedoes in the order they are tested against each mine.
Element& TorpedoInTestOrder(PlayField& pf, int i) {
    switch (i) {
        case 0:
            return pf.PF2EB();
        case 1:
            return pf.PF1WB();
        case 2:
            return pf.PF3NB();
        default:
            return pf.PF4SB();
    }
}

}  // namespace

void SpacePressed(Game& game) {
    auto& s = game.state;
    // The sub stops on every press, even one that launches nothing.
    if (FiringStopsSub(game)) s.Heading = 0;
    if (s.VolleyOut != False) return;
    if (s.Weapons < 1) return;
    Launch(game);
}

void JoystickFire(Game& game) {
    auto& s = game.state;
    for (int button = 0; button <= 2; ++button) {
        // A second button held in the same tick finds the volley already out.
        if (!game.joystick.JoyButton[button] || s.VolleyOut != False) continue;
        if (FiringStopsSub(game)) s.Heading = 0;
        if (s.Weapons > 0) Launch(game);
    }
}

void TorpedoFlight(Game& game) {
    auto& s = game.state;
    PlayField& pf = game.PlayFld();
    if (!VolleyVisible(pf)) return;

    Move(pf.PF1WB().Left, -kStepAcross);
    Move(pf.PF2EB().Left, kStepAcross);
    Move(pf.PF3NB().Top, -kStepUpDown);
    Move(pf.PF4SB().Top, kStepUpDown);

    if (s.VolleyAge < INT16_MAX) ++s.VolleyAge;
    if (s.VolleyAge > kLastStep) {
        // The torpedoes vanish, but this step still wraps them and still hits what they reach.
        // Quirk: the volley's last step still counts, and one volley can take several mines.
        PlayerFireOff(game);
    }

    if (pf.PF2EB().Left > kMineWrap.right) pf.PF2EB().Left = kMineWrap.landLeft;
    if (pf.PF1WB().Left < kMineWrap.left) pf.PF1WB().Left = kMineWrap.landRight;
    if (pf.PF3NB().Top < kMineWrap.top) pf.PF3NB().Top = kMineWrap.landBottom;
    if (pf.PF4SB().Top > kMineWrap.bottom) pf.PF4SB().Top = kMineWrap.landTop;

    // Every mine against every torpedo, on the positions as they stand at each test: a hit sends
    // its mine to the left edge and ends the volley, but the pass runs to the end, so one volley
    // can take several mines.
    for (s.MineIdx = 0; s.MineIdx <= 12; ++s.MineIdx) {
        for (int t = 0; t < 4; ++t) {
            PlayField& field = game.PlayFld();
            if (ContactBox(field.Aster1(s.MineIdx), TorpedoInTestOrder(field, t)))
                AsteroidHit(game);
        }
    }

    if (s.HunterBrake > 0) HunterKnockBack(game);
}

void PlayerFireOff(Game& game) {
    PlayField& pf = game.PlayFld();
    pf.PF1WB().Visible = false;
    pf.PF2EB().Visible = false;
    pf.PF3NB().Visible = false;
    pf.PF4SB().Visible = false;
    game.state.VolleyOut = False;
}

}  // namespace drownlight
