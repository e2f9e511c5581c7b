// A game in progress at level 1 with all thirteen mines drifting, kept going for as long as a
// benchmark needs: the shield is held up so nothing ends the game.
#pragma once

#include "app/program.hpp"
#include "game/game.hpp"
#include "game/tick.hpp"

namespace drownlight::bench {

inline PlayField& StartRunning(Game& game) {
    PlayField& pf = game.PlayFld();
    game.state.GameOver = False;
    pf.TimerInterval = game.state.TDel;
    pf.Visible = true;
    return pf;
}

inline void KeepRunning(Game& game) {
    game.state.ShieldUp = True;
    game.state.ShieldAge = 0;
    if (!game.playFld.Loaded || game.state.GameOver) StartRunning(game);
}

}  // namespace drownlight::bench
