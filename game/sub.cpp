#include "game/sub.hpp"

#include <algorithm>

#include "game/game.hpp"
#include "game/twips.hpp"
#include "game/wrap.hpp"

namespace drownlight {

namespace {

// The sub's picture for each heading, 1 left, 2 right, 3 up, 4 down.
constexpr int kHeadingPicture[5] = {0, pictures::SubLeft, pictures::SubRight, pictures::SubUp,
                                    pictures::SubDown};

// The sub's step is a 16-bit value: a level table or speed out of the ordinary must not push it
// past what it can hold.
std::int16_t Step(std::int64_t twips) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(twips, 0, INT16_MAX));
}

}  // namespace

void SteerSub(Game& game, std::int16_t heading) {
    if (heading < 1 || heading > 4) return;
    auto& s = game.state;
    game.PlayFld().Ship().Picture = kHeadingPicture[heading];
    s.Heading = heading;
    // Every press restores the full step, so a held key keeps the sub at full speed.
    s.SubSpeed = Step(static_cast<std::int64_t>(s.Mult) * s.SubBaseSpeed);
}

void MoveSub(Game& game) {
    auto& s = game.state;
    if (s.Heading < 1 || s.Heading > 4) return;  // standing still keeps the step as it is
    Element& ship = game.PlayFld().Ship();

    switch (s.Heading) {
        case 1:
            Move(ship.Left, -s.SubSpeed);
            break;
        case 2:
            Move(ship.Left, s.SubSpeed);
            break;
        case 3:
            Move(ship.Top, -s.SubSpeed);
            break;
        case 4:
            Move(ship.Top, s.SubSpeed);
            break;
    }

    // Coasting: the step dies away by a fixed loss per tick, and a step below 2 is no step.
    const std::int64_t next =
        static_cast<std::int64_t>(s.SubSpeed) - 4LL * s.Accel * static_cast<std::int64_t>(s.Mult);
    s.SubSpeed = next < 2 ? std::int16_t{0} : Step(next);

    // Only the edge the sub is heading for is tested; it lands exactly on the opposite bound.
    switch (s.Heading) {
        case 1:
            if (ship.Left < kSubWrap.left) ship.Left = kSubWrap.landRight;
            break;
        case 2:
            if (ship.Left > kSubWrap.right) ship.Left = kSubWrap.landLeft;
            break;
        case 3:
            if (ship.Top < kSubWrap.top) ship.Top = kSubWrap.landBottom;
            break;
        case 4:
            if (ship.Top > kSubWrap.bottom) ship.Top = kSubWrap.landTop;
            break;
    }
}

void JoystickSteering(Game& game) {
    const auto& j = game.joystick;
    // No dead zone, and the vertical tests run last: with both axes off rest, up or down wins.
    if (j.JoyX < j.JoyCenterX) SteerSub(game, 1);
    if (j.JoyX > j.JoyCenterX) SteerSub(game, 2);
    if (j.JoyY < j.JoyCenterY) SteerSub(game, 3);
    if (j.JoyY > j.JoyCenterY) SteerSub(game, 4);
}

}  // namespace drownlight
