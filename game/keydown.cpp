// The play field's key handler: each key the game knows starts its command.
#include "game/keydown.hpp"

#include <algorithm>

#include "game/game.hpp"
#include "game/shield.hpp"
#include "game/sub.hpp"
#include "game/volley.hpp"
#include "input/keys.hpp"

namespace drownlight {

namespace {

void Escape(Game& game) {
    game.state.GameOver = True;
    game.Unload(game.options);
}

void Pause(Game& game) {
    auto& s = game.state;
    PlayField& pf = game.PlayFld();
    s.PauseToggle = static_cast<std::int16_t>(std::min(s.PauseToggle + 1, INT16_MAX));
    if (s.PauseToggle == 1) {
        pf.TimerInterval = 0;
        pf.PauseTL().Visible = true;
    } else {
        s.PauseToggle = 0;
        pf.TimerInterval = s.TDel;
        pf.PauseTL().Visible = false;
    }
}

using KeyCommand = void (*)(Game&);
struct KeyBranch {
    int code;
    KeyCommand command;
};
// In the order the handler tests them.
const KeyBranch kBranches[] = {
    {keys::Left, [](Game& g) { SteerSub(g, 1); }},
    {keys::Right, [](Game& g) { SteerSub(g, 2); }},
    {keys::Up, [](Game& g) { SteerSub(g, 3); }},
    {keys::Down, [](Game& g) { SteerSub(g, 4); }},
    {keys::Shift, ShiftPressed},
    {keys::Space, SpacePressed},
    {keys::Escape, Escape},
    {keys::Pause, Pause},
};

}  // namespace

void Form_KeyDown(Game& game, std::int16_t KeyCode, std::int16_t /*Shift*/) {
    // Every command acts whenever its key arrives: paused, during a burst or between levels.
    for (const KeyBranch& branch : kBranches) {
        if (branch.code == KeyCode) {
            branch.command(game);
            return;
        }
    }
}

}  // namespace drownlight
