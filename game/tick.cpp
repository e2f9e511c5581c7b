#include "game/tick.hpp"

#include "game/game.hpp"
#include "game/hunter.hpp"
#include "game/mines.hpp"
#include "game/shield.hpp"
#include "game/sub.hpp"
#include "game/treasure.hpp"
#include "game/volley.hpp"
#include "input/joystick.hpp"

namespace drownlight {

void Timer1_Timer(Game& game) {
    if (game.state.GameOver != False) {
        // The game has ended: close the play field and go back to the title screen.
        game.Unload(game.playFld);
        game.Show(game.UnivTS());
        return;
    }
    MinePass(game);
    MoveSub(game);
    ReadJoystick(game.platform, game.joystick);
    JoystickSteering(game);
    JoystickFire(game);
    JoystickShield(game);
    TorpedoFlight(game);
    AgeShield(game);
    HunterStrike(game);
    HunterLoop(game);
    TreasureSection(game);
}

}  // namespace drownlight
