#include "game/treasure.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/game.hpp"
#include "game/levels.hpp"
#include "game/twips.hpp"
#include "game/wrap.hpp"
#include "platform/timing.hpp"
#include "sound/wave.hpp"

namespace drownlight {

namespace {

constexpr int kLastLevel = 12;
constexpr int kDriftRuns = 30;  // a drift is kept while its age is 1 to 30
constexpr std::int16_t kCountMax =
    std::numeric_limits<std::int16_t>::max();  // 16-bit counts hold here

Wide TreasureDue(const State& s) {
    return s.PShValMax + 12 * Wide{s.Level} + 30;
}

int Draw150(Game& game) {
    return static_cast<int>(std::floor(game.platform.Random() * 150 + 1));
}

// Drift one step and wrap, each test on the result of the one before.
void Drift(Game& game) {
    auto& s = game.state;
    Element& treasure = game.playFld.TWatt();
    Move(treasure.Left, (Wide{s.TreasureDriftX} - 75) * s.Mult);
    Move(treasure.Top, (Wide{s.TreasureDriftY} - 75) * s.Mult);
    if (treasure.Left > kTreasureWrap.right) treasure.Left = kTreasureWrap.landLeft;
    if (treasure.Left < kTreasureWrap.left) treasure.Left = kTreasureWrap.landRight;
    if (treasure.Top < kTreasureWrap.top) treasure.Top = kTreasureWrap.landBottom;
    if (treasure.Top > kTreasureWrap.bottom) treasure.Top = kTreasureWrap.landTop;
}

// The pickup box of the treasure; it does not look at whether the treasure is shown.
bool WithinReach(const Element& ship, const Element& treasure) {
    const Wide left = ship.Left, top = ship.Top;
    return left - 225 < treasure.Left && treasure.Left < left + 440 && top - 200 < treasure.Top &&
           treasure.Top < top + 500;
}

void LevelEnd(Game& game);

void Collect(Game& game) {
    auto& s = game.state;
    PlayWave(game.platform, game.wave, sounds::TreasureGot, "SOUND", kPlayInBackground);
    auto& pf = game.playFld;

    // The score is 32 bits wide; it stops at the top rather than turning negative.
    s.Score = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(s.Score) + 80LL * s.Level, INT32_MIN, INT32_MAX));
    if (s.Score > s.TopScore) s.TopScore = s.Score;

    // The battery tops out at 99, or at 200 in cheat mode; only one of the two applies.
    if (!CheatMode(game) && s.Weapons < kArcadeLimits.bonusBelow) {
        s.Weapons = static_cast<std::int16_t>(s.Weapons + kArcadeLimits.bonus);
        pf.WeapLbl().Caption = Decimal(s.Weapons);
    }
    if (CheatMode(game) && s.Weapons < kCheatLimits.bonusBelow) {
        s.Weapons = static_cast<std::int16_t>(s.Weapons + kCheatLimits.bonus);
        pf.WeapLbl().Caption = Decimal(s.Weapons);
    }

    if (s.TreasuresGot < kCountMax) s.TreasuresGot = static_cast<std::int16_t>(s.TreasuresGot + 1);
    pf.ScoreLbl().Caption = Decimal(s.Score);
    pf.TopScoreLbl().Caption = Decimal(s.TopScore);
    pf.ModusLbl().Caption = Decimal(s.TreasuresGot);

    // The drift age stays: the next treasure may drift unseen for a while.
    s.TreasureClock = 0;
    pf.TWatt().Visible = false;
    TWattCoords(game);

    if (s.TreasuresGot >= s.TreasuresNeeded) LevelEnd(game);
}

void NextLevel(Game& game) {
    auto& pf = game.playFld;
    Element& message = pf.NextLbl();
    message.Left = 450;
    message.Width = 6650;
    message.Visible = true;
    // Each play of the chime pumps events first, which paints the message.
    TickDelay(game.platform, 100);
    PlayWave(game.platform, game.wave, sounds::TreasurePlaced, "SOUND", kPlayAndWait);
    TickDelay(game.platform, 50);
    PlayWave(game.platform, game.wave, sounds::TreasurePlaced, "SOUND", kPlayAndWait);
    TickDelay(game.platform, 1000);
    pf.NextLbl().Visible = false;
    PrepNewLevel(game);
    SetCursorPosition(game.platform, game.playFld, 7800, 5200);
}

void MissionComplete(Game& game) {
    Element& message = game.playFld.YouWin();
    message.Left = 1450;
    message.Width = 4940;
    message.Visible = true;
    game.PumpEvents();
    TickDelay(game.platform, 3000);
    game.PumpEvents();
    game.playFld.YouWin().Visible = false;
    // The next tick closes the play field; the options screen stays loaded.
    game.state.GameOver = True;
}

void LevelEnd(Game& game) {
    auto& s = game.state;
    game.PumpEvents();
    TickDelay(game.platform, 200);
    game.PumpEvents();
    s.Level += 1;
    if (1 < s.Level && s.Level <= kLastLevel) NextLevel(game);
    if (s.Level > kLastLevel) MissionComplete(game);
}

}  // namespace

void TWattCoords(Game& game) {
    game.platform.Reseed();
    Element& treasure = game.playFld.TWatt();
    treasure.Left = static_cast<int>(std::floor(game.platform.Random() * 7600 + 1));
    treasure.Top = static_cast<int>(std::floor(game.platform.Random() * 6000 + 1));
}

void TreasureSection(Game& game) {
    auto& s = game.state;
    // A level played long past the last collection: the clock holds at its largest value,
    // where the treasure is out, rather than turning negative and hiding it for good.
    if (s.TreasureClock < kCountMax)
        s.TreasureClock = static_cast<std::int16_t>(s.TreasureClock + 1);
    const Wide due = TreasureDue(s);
    if (s.TreasureClock == due) {
        PlayWave(game.platform, game.wave, sounds::TreasurePlaced, "SOUND", kPlayInBackground);
        TWattCoords(game);
    }
    if (s.TreasureClock <= due) return;

    // The treasure is out.
    if (s.TreasureDriftAge == 0 || s.TreasureDriftAge > kDriftRuns) {
        game.playFld.TWatt().Visible = true;
        s.TreasureDriftX = Draw150(game);
        s.TreasureDriftY = static_cast<std::int16_t>(Draw150(game));
        if (s.TreasureDriftAge > kDriftRuns) s.TreasureDriftAge = 0;
    }
    Drift(game);
    s.TreasureDriftAge = static_cast<std::int16_t>(s.TreasureDriftAge + 1);
    if (s.ShieldUp == False && WithinReach(game.playFld.Ship(), game.playFld.TWatt()))
        Collect(game);
}

}  // namespace drownlight
