#include "input/keys.hpp"

#include <algorithm>
#include <cmath>

#include "game/game.hpp"
#include "game/shield.hpp"
#include "game/sub.hpp"
#include "game/volley.hpp"

namespace drownlight {

namespace {

// The desktop's repeat scales: delay 0 to 3 is about 250 ms to 1 s before the first repeat;
// speed 0 to 31 is about 2.5 to 30 repeats a second, evenly spaced in repeats per second.
int DelayMs(int delay) {
    return 250 * (delay + 1);
}
int IntervalMs(int speed) {
    const double perSecond = 2.5 + 27.5 * speed / 31.0;
    return static_cast<int>(std::lround(1000.0 / perSecond));
}

// The play field's own repeat for held keys; the desktop's settings are left alone.
bool ApplyKeyRepeat(Game& game, int delay, int speed) {
    if (!game.platform.SetKeyRepeat(DelayMs(delay), IntervalMs(speed))) return false;
    game.keyboardDelay = delay;
    game.keyboardSpeed = speed;
    return true;
}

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

bool SetKeyBoardDelay(Game& game, std::int32_t NewDelay) {
    return ApplyKeyRepeat(game, std::clamp(NewDelay, 0, 3), game.keyboardSpeed);
}

bool SetKeyBoardSpeed(Game& game, std::int32_t NewSpeed) {
    return ApplyKeyRepeat(game, game.keyboardDelay, std::clamp(NewSpeed, 0, 31));
}

}  // namespace drownlight
