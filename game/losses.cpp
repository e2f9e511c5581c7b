#include "game/losses.hpp"

#include <algorithm>
#include <cmath>

#include "game/game.hpp"
#include "game/volley.hpp"
#include "platform/timing.hpp"
#include "sound/wave.hpp"

namespace drownlight {

namespace {

constexpr int kPointsPerMine = 40;
constexpr int kBurstHoldMs = 50;
constexpr int kBurstFrames = 7;
constexpr int kFrameStepMs = 8;  // frame i holds 8 x i ms, twice
constexpr int kGameOverMs = 2800;

// Quirk: Escape during a burst reloads the options screen, so the refill is 99 even in cheat mode.
std::int16_t FullBattery(Game& game) {
    return Limits(CheatMode(game)).fullBattery;
}

// The score is 32 bits wide; it stops at the top rather than turning negative.
std::int32_t AddPoints(std::int32_t score, std::int32_t points) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(score) + points, INT32_MAX));
}

}  // namespace

void AsteroidHit(Game& game) {
    auto& s = game.state;
    // Only a mine of the field can be hit; an index past the field (the pass's counter after it
    // has run) names no mine.
    if (s.MineIdx < 0 || s.MineIdx > 12) return;
    const int mine = s.MineIdx;

    {
        PlayField& pf = game.PlayFld();
        pf.Aster2(mine).Visible = true;
        pf.Aster2(mine).Left = pf.Aster1(mine).Left;
        pf.Aster2(mine).Top = pf.Aster1(mine).Top;
    }
    // No pump before the hold: the burst is drawn at the pump inside PlayWave, after it.
    TickDelay(game.platform, kBurstHoldMs);
    PlayWave(game.platform, game.wave, sounds::MineBurst, "SOUND", kPlayInBackground);
    game.PumpEvents();

    PlayField& pf = game.PlayFld();
    pf.Aster2(mine).Visible = false;
    pf.Aster1(mine).Top = static_cast<int>(std::floor(game.platform.Random() * 5500 + 1));
    pf.Aster1(mine).Left = -400;

    s.Score = AddPoints(s.Score, kPointsPerMine);
    pf.ScoreLbl().Caption = Decimal(s.Score);
    if (s.Score > s.TopScore) s.TopScore = s.Score;
    pf.TopScoreLbl().Caption = Decimal(s.TopScore);

    PlayerFireOff(game);
}

void PlayerKilled(Game& game) {
    auto& s = game.state;

    // The sub flickers between itself and the burst, each frame slower than the one before.
    for (int i = 1; i <= kBurstFrames; ++i) {
        game.PlayFld().Ship().Picture = pictures::SubAtRest;
        game.PumpEvents();
        TickDelay(game.platform, kFrameStepMs * i);
        game.PlayFld().Ship().Picture = pictures::Burst;
        game.PumpEvents();
        PlayWave(game.platform, game.wave, sounds::SubLost, "SOUND", kPlayInBackground);
        TickDelay(game.platform, kFrameStepMs * i);
    }
    PlayWave(game.platform, game.wave, sounds::SubLost, "SOUND", kPlayAndWait);
    game.PumpEvents();
    TickDelay(game.platform, kBurstHoldMs);
    game.PumpEvents();

    // Back at the start, standing still behind a fresh shield. Keys handled at the pumps above
    // may have turned or moved the sub; this undoes it.
    PlayField& pf = game.PlayFld();
    pf.Ship().Picture = pictures::SubAtRest;
    pf.Ship().Left = 3600;
    pf.Ship().Top = 2400;
    pf.PShield().Left = pf.Ship().Left;
    pf.PShield().Top = pf.Ship().Top;
    s.Heading = 0;
    pf.PShield().Visible = true;
    s.ShieldUp = True;
    s.ShieldAge = 0;

    if (s.Lives > 0) --s.Lives;
    pf.LivesLbl().Caption = Decimal(s.Lives);

    s.Weapons = FullBattery(game);
    pf.WeapLbl().Caption = Decimal(s.Weapons);

    PlayerFireOff(game);

    if (s.Lives >= 1) return;

    // Game over. The battery is emptied so nothing more is fired, but its label keeps showing
    // the refill.
    s.Weapons = 0;
    pf.Gover().Left = 1950;
    pf.Gover().Width = 3750;
    pf.Gover().Visible = true;
    s.GameOver = True;
    game.PumpEvents();
    TickDelay(game.platform, kGameOverMs);
    game.PlayFld().Gover().Visible = false;
    game.PumpEvents();
    game.Unload(game.options);
}

}  // namespace drownlight
