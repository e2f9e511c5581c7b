#include "game/shield.hpp"

#include <cmath>

#include "game/game.hpp"
#include "sound/wave.hpp"

namespace drownlight {

namespace {

constexpr std::int16_t kRaisedAge = 3;  // a raised shield starts part-way into its life

void ShowShields(Game& game) {
    game.playFld.ShieldsLbl().Caption = Decimal(game.state.Shields);
}

void RaiseShield(Game& game) {
    Element& ship = game.playFld.Ship();
    Element& shield = game.playFld.PShield();
    shield.Left = ship.Left;
    shield.Top = ship.Top;
    shield.Visible = true;
    game.state.ShieldUp = True;
}

// A jump to a random place. The new Top may lie below the sub's own wrap bound; the heading and
// step stay unless the caller cleared them.
// Quirk: a transport out of sight.
void Transport(Game& game) {
    Element& ship = game.playFld.Ship();
    ship.Left = static_cast<int>(std::floor(game.platform.Random() * 7500)) + 1;
    ship.Top = static_cast<int>(std::floor(game.platform.Random() * 5900)) + 1;
    game.state.Shields -= 1;
}

void PlayShieldSound(Game& game) {
    PlayWave(game.platform, game.wave, sounds::ShieldRaised, "SOUND", kPlayInBackground);
}

}  // namespace

void ShiftPressed(Game& game) {
    auto& s = game.state;
    if (TransportMode(game)) s.Heading = 0;
    if (s.ShieldUp != False) return;
    if (!TransportMode(game) && s.Shields > 0) {
        RaiseShield(game);
        s.Shields -= 1;
        s.ShieldAge = kRaisedAge;
        ShowShields(game);
        PlayShieldSound(game);
    }
    if (TransportMode(game) && s.Shields > 0) Transport(game);
    PlayShieldSound(game);
    ShowShields(game);
}

void JoystickShield(Game& game) {
    auto& s = game.state;
    // Buttons 4 to 7; in transport mode every held button jumps again, stock permitting.
    for (int button = 3; button <= 6; ++button) {
        if (!game.joystick.JoyButton[button]) continue;
        if (FiringStopsSub(game)) s.Heading = 0;
        if (s.ShieldUp == False) {
            if (!TransportMode(game)) {
                // With an empty stock the shield still goes up, for the briefest life.
                // Quirk: the endless partial shield with an empty stock (a held button).
                RaiseShield(game);
                if (s.Shields > 0) {
                    s.Shields -= 1;
                    s.ShieldAge = kRaisedAge;
                } else {
                    s.ShieldAge = static_cast<std::int16_t>(s.PShValMax - 1);
                    s.Shields = 0;
                }
                ShowShields(game);
                PlayShieldSound(game);
            }
            if (TransportMode(game) && s.Shields > 0) Transport(game);
            PlayShieldSound(game);
        }
        ShowShields(game);
    }
}

void AgeShield(Game& game) {
    auto& s = game.state;
    if (s.ShieldUp == False) return;
    Element& ship = game.playFld.Ship();
    Element& shield = game.playFld.PShield();
    if (s.ShieldAge < INT16_MAX) s.ShieldAge += 1;  // a 16-bit age holds at its top
    shield.Left = ship.Left;
    shield.Top = ship.Top;
    if (s.ShieldAge > s.PShValMax) {
        s.ShieldAge = 0;
        s.ShieldUp = False;
        shield.Visible = false;
    }
}

}  // namespace drownlight
