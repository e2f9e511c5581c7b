// The play field's state record: every counter, flag and per-level value of the game. It lives
// for the whole run of the program; unloading the play field does not touch it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace drownlight {

using Flag = std::int16_t;  // the game's flags: true is -1, false 0 (drownlight-sim prints them so)
inline constexpr Flag True = -1;
inline constexpr Flag False = 0;

// Distances and steps are in twips (1/1440 inch, 15 to a pixel at the game's 96 dpi); steps are
// twips per tick. Every field is zero when the program starts. "Level setup" is PrepNewLevel
// (levels.cpp), "a loss" PlayerKilled (losses.cpp), "Start" the options screen's Start.
struct State {
    // ---- Public: the other screens read or write these.
    std::int16_t PShValMax = 0;  // shield life in ticks, also a term of the treasure's delay;
                                 // 60, set by every settings read (settings.cpp)
    std::int16_t Accel = 0;      // coasting loss factor: 2, or 1 with Check4; set at Start
    std::int32_t Lives = 0;      // lives left: 5 or 10 at Start (ModeLimits), +1 at the setup of
                                 // levels 3, 6 and 9, -1 per loss
    std::int32_t Shields = 0;    // shields or transports left this level: 4 at level setup,
                                 // -1 per use (shield.cpp)
    std::int16_t Weapons = 0;    // the battery, volleys left: 99 or 200 at Start, level setup
                                 // and each loss; -1 per volley; + a treasure's bonus; 0 at the end
    Flag GameOver = False;       // True: the next tick closes the play field; True at the title's
                                 // load and a game's end, False at Start
    std::int32_t Mult = 0;       // step multiplier, 1 or 2 (fastest speed); settings read
    std::int16_t TDel = 0;       // tick interval in ms: 25 to 54 by speed (kSpeeds); settings read

    // ---- The sub (sub.cpp; keys and joystick steer it).
    std::int16_t Heading = 0;       // 0 none, 1 left, 2 right, 3 up, 4 down; 0 at level setup
                                    // and each loss, and when firing stops the sub
    std::int16_t SubSpeed = 0;      // current step along the heading, 0 up; never reset
    std::int32_t SubBaseSpeed = 0;  // full step at Mult 1, 130 to 260; per level (kLevels)

    // ---- The mines (mines.cpp, losses.cpp).
    std::int16_t MineIdx = 0;  // the mine being processed, 0 to 12; loop counter, ends at 13
    std::int32_t MineDX = 0;   // that mine's step this tick, right positive (kMineSteps x Mult)
    std::int16_t MineDY = 0;   // likewise, down positive; mine 12 keeps mine 11's step

    // ---- The player's volley (volley.cpp).
    Flag VolleyOut = False;      // a volley is in flight; False at level setup and each loss
    std::int16_t VolleyAge = 0;  // flight steps of the volley, 0 at launch; it ends after 9

    // ---- The shield or transport (shield.cpp).
    Flag ShieldUp = False;       // the shield is raised; True at level setup and each loss
    std::int16_t ShieldAge = 0;  // ticks since raised; it drops past PShValMax

    // ---- The hunter (hunter.cpp), per level from kLevels.
    std::int16_t HunterSpeed = 0;   // pursuit step, 20 to 110
    std::int16_t HunterClimbs = 0;  // 1 on levels where it also climbs, else 0
    std::int16_t HunterBrake = 0;   // taken off its step; above 0 torpedoes knock it back

    // ---- The hunter's torpedo spread (spread.cpp).
    Flag SpreadOut = False;      // the spread is in flight; False at level setup
    std::int16_t SpreadIdx = 0;  // the torpedo being processed, 0 to 3; loop counter
    std::int16_t SpreadPattern =
        0;  // 0 straight, 1 fanned; alternates with each new spread, never reset
    std::int16_t SpreadFan = 0;  // how far a fanned spread veers; per level (kLevels)

    // ---- The treasure (treasure.cpp).
    std::int16_t TreasuresNeeded = 0;   // quota of the level, 4 to 15; per level (kLevels)
    std::int16_t TreasuresGot = 0;      // collected this level; 0 at load and level setup,
                                        // holds at 32767
    std::int16_t TreasureClock = 0;     // ticks since the level began or the last treasure was
                                        // taken; 0 at level setup, holds at 32767
    std::int32_t TreasureDriftX = 0;    // drift draw, 1 to 150 (75 stands still); redrawn as
                                        // TreasureDriftAge runs out
    std::int16_t TreasureDriftY = 0;    // likewise, down
    std::int16_t TreasureDriftAge = 0;  // ticks since the drift was drawn; 0 at level setup

    // ---- Score and level (treasure.cpp, losses.cpp, levels.cpp).
    std::int32_t Score = 0;     // 0 at the play field's load; +40 a mine, +80 x Level a
                                // treasure; holds at the 32-bit top
    std::int32_t TopScore = 0;  // best Score since the program started; never stored or reset
    std::int32_t Level = 0;     // 1 at load, +1 per finished level; 1 to 12 in play, 13 at the end

    // ---- Pause (keydown.cpp).
    std::int16_t PauseToggle = 0;  // Pause presses: 0 running, 1 paused; never reset
};

// The state record's fields in the game's own order, the order drownlight-sim's dump lists them:
// the one list dump, print and set take the record's names from. The check below fails to build
// when a field of State is missing here or a row is written twice.
// clang-format off
#define DROWNLIGHT_STATE_FIELDS(FIELD) \
    FIELD(PShValMax)                   \
    FIELD(Accel)                       \
    FIELD(Lives)                       \
    FIELD(Shields)                     \
    FIELD(Weapons)                     \
    FIELD(GameOver)                    \
    FIELD(Mult)                        \
    FIELD(TDel)                        \
    FIELD(Heading)                     \
    FIELD(SubSpeed)                    \
    FIELD(TreasuresNeeded)             \
    FIELD(SpreadOut)                   \
    FIELD(VolleyOut)                   \
    FIELD(MineIdx)                     \
    FIELD(SpreadIdx)                   \
    FIELD(MineDX)                      \
    FIELD(MineDY)                      \
    FIELD(TreasureDriftX)              \
    FIELD(TreasureDriftY)              \
    FIELD(TreasureDriftAge)            \
    FIELD(ShieldUp)                    \
    FIELD(ShieldAge)                   \
    FIELD(VolleyAge)                   \
    FIELD(Score)                       \
    FIELD(TopScore)                    \
    FIELD(Level)                       \
    FIELD(TreasuresGot)                \
    FIELD(TreasureClock)               \
    FIELD(PauseToggle)                 \
    FIELD(HunterClimbs)                \
    FIELD(SubBaseSpeed)                \
    FIELD(HunterSpeed)                 \
    FIELD(SpreadPattern)               \
    FIELD(SpreadFan)                   \
    FIELD(HunterBrake)
// clang-format on

namespace state_fields {
// Stands for any field in an initializer, to count the fields of an aggregate.
struct AnyField {
    template <typename T>
    constexpr operator T() const;  // never called: only named in unevaluated initializers
};

// The number of fields of a record whose fields are all plain numbers: the most initializers it
// takes.
template <typename Record, typename... Fields>
constexpr std::size_t Count() {
    if constexpr (requires { Record{Fields{}..., AnyField{}}; })
        return Count<Record, Fields..., AnyField>();
    else
        return sizeof...(Fields);
}

// One enumerator per row: a row written twice fails to build.
#define DROWNLIGHT_STATE_ROW(name) name,
enum Row { DROWNLIGHT_STATE_FIELDS(DROWNLIGHT_STATE_ROW) kRows };
#undef DROWNLIGHT_STATE_ROW
static_assert(Count<State>() == kRows,
              "every field of State is one row of DROWNLIGHT_STATE_FIELDS");
}  // namespace state_fields

}  // namespace drownlight
