#include "game/levels.hpp"

#include <cmath>

#include "game/game.hpp"
#include "game/twips.hpp"
#include "game/volley.hpp"

namespace drownlight {

namespace {

struct LevelRow {
    std::int16_t treasuresNeeded;
    int background;
    std::int32_t subBaseSpeed;
    std::int16_t hunterSpeed, spreadFan, hunterBrake, hunterClimbs;
    bool bonusLife;
};

// Levels 1 to 12, then the row that every level above 12 gets: the quota stays at 15, the
// background falls back to open water, the hunter climbs, and the speeds stay at the top row.
// clang-format off
constexpr LevelRow kLevels[] = {
    // quota  background              sub  hunter fan brake climbs bonus life
    {  4, pictures::Wreck,        130,   20,  1,   0,  0, false},  // level 1
    {  5, pictures::Reef,         140,   20,  2,   2,  1, false},  // level 2
    {  5, pictures::Sponges,      150,   25,  2,   0,  0,  true},  // level 3
    {  6, pictures::Seabed,       160,   30,  3,   3,  1, false},  // level 4
    {  8, pictures::OpenWater,    175,   35,  3,   0,  0, false},  // level 5
    {  8, pictures::OpenWater,    185,   40,  4,   5,  1,  true},  // level 6
    {  9, pictures::Wreck,        200,   50,  5,   0,  0, false},  // level 7
    { 10, pictures::Reef,         215,   60,  6,   7,  1, false},  // level 8
    { 10, pictures::Sponges,      230,   75,  6,   0,  0,  true},  // level 9
    { 12, pictures::Seabed,       240,   90,  7,   9,  1, false},  // level 10
    { 12, pictures::Sponges,      260,  110,  8,  12,  0, false},  // level 11
    { 15, pictures::Reef,         260,  110,  8,  12,  1, false},  // level 12
    { 15, pictures::OpenWater,    260,  110,  8,  12,  1, false},  // every level above 12
};
// clang-format on
constexpr int kRows = static_cast<int>(std::size(kLevels));

// The game never sets up a level below 1; should one come, it gets level 1's values.
const LevelRow& RowFor(std::int32_t level) {
    if (level < 1) return kLevels[0];
    if (level >= kRows) return kLevels[kRows - 1];
    return kLevels[level - 1];
}

// A draw in 1 .. range: floor(r * range + 1).
int Scatter(Game& game, int range) {
    return static_cast<int>(std::floor(game.platform.Random() * range + 1));
}

}  // namespace

void PrepNewLevel(Game& game) {
    auto& s = game.state;
    PlayField& pf = game.PlayFld();
    const LevelRow& row = RowFor(s.Level);

    PlayerFireOff(game);

    // The spread gathers at the hunter where it stands now, before it goes back to its start.
    s.SpreadOut = False;
    for (s.SpreadIdx = 0; s.SpreadIdx <= 3; ++s.SpreadIdx) {
        pf.EMissl(s.SpreadIdx).Left = pf.EShip().Left;
        pf.EMissl(s.SpreadIdx).Top = Held(Wide{pf.EShip().Top} - 50);
    }

    s.TreasureDriftAge = 0;
    s.TreasureClock = 0;
    pf.TWatt().Visible = false;
    pf.TWatt().Left = Scatter(game, 2100);
    pf.TWatt().Top = Scatter(game, 1200);

    // The shield goes up where the sub finished; the tick brings it onto the sub at its start.
    pf.PShield().Visible = true;
    pf.PShield().Left = pf.Ship().Left;
    pf.PShield().Top = pf.Ship().Top;
    s.ShieldUp = True;
    s.ShieldAge = 0;

    // The mines start in the upper left, well away from the sub's start.
    for (s.MineIdx = 0; s.MineIdx <= 12; ++s.MineIdx) {
        pf.Aster1(s.MineIdx).Left = Scatter(game, 2100);
        pf.Aster1(s.MineIdx).Top = Scatter(game, 1200);
    }

    s.Shields = 4;
    s.Weapons = Limits(CheatMode(game)).fullBattery;
    pf.ShieldsLbl().Caption = Decimal(s.Shields);
    pf.WeapLbl().Caption = Decimal(s.Weapons);
    s.TreasuresGot = 0;
    pf.ModusLbl().Caption = Decimal(s.TreasuresGot);

    s.HunterClimbs = row.hunterClimbs;
    s.TreasuresNeeded = row.treasuresNeeded;
    pf.ModNLbl().Caption = Decimal(s.TreasuresNeeded);
    pf.ZoneLbl().Caption = Decimal(s.Level);

    if (row.bonusLife && s.Lives < INT32_MAX) {
        ++s.Lives;
        pf.LivesLbl().Caption = Decimal(s.Lives);
    }

    pf.Ship().Left = 3600;
    pf.Ship().Top = 2400;
    pf.EShip().Top = 4920;
    pf.EShip().Left = 1800;
    s.Heading = 0;

    pf.Picture = row.background;

    s.SubBaseSpeed = row.subBaseSpeed;
    s.HunterSpeed = row.hunterSpeed;
    s.SpreadFan = row.spreadFan;
    s.HunterBrake = row.hunterBrake;
}

}  // namespace drownlight
