// The tick: one step of the whole game, and the best first page to read. Timer1 fires every TDel
// milliseconds (25 to 54, by the chosen speed) while a game runs, and each firing runs the
// sections below in this fixed order; each lives in the file of its piece of the game:
//
//   MinePass         the thirteen mines drift and wrap; one on an unshielded sub sinks it
//                    (mines.cpp)
//   MoveSub          the sub coasts along its heading and wraps (sub.cpp)
//   ReadJoystick     one reading of the joystick (input/joystick.cpp), then what it asks for:
//   JoystickSteering   steering (sub.cpp), JoystickFire a volley (volley.cpp) and
//   JoystickShield     the countermeasure (shield.cpp)
//   TorpedoFlight    the player's four torpedoes fly and hit mines (volley.cpp)
//   AgeShield        the shield wears off (shield.cpp)
//   HunterStrike     the hunter on an unshielded sub sinks it (hunter.cpp)
//   HunterLoop       the hunter pursues and its torpedo spread flies (hunter.cpp, spread.cpp)
//   TreasureSection  the treasure appears, drifts, is collected; the level ends (treasure.cpp)
//
// A mine hit by a torpedo goes through AsteroidHit, a lost sub through PlayerKilled (losses.cpp);
// a level begins in PrepNewLevel (levels.cpp). Keys reach Form_KeyDown (keydown.cpp) between
// ticks, or at an event pump inside one (HACKING.md, "Handlers that pump"). Every number of the
// game lives in the state record (state.hpp), every element in the play field's list
// (screen_elements.hpp); distances are in twips. A game ends by setting GameOver, and the next
// tick closes the play field and shows the title screen again.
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
