// The sound catalogue: the game's sounds by name, with their resource numbers and when each
// plays. This list is the only place a sound is numbered: the names in sounds::, the sound files
// the resource generator writes (assets/gen/main.cpp, with a voice of assets/gen/sounds.cpp for
// each) and the files embedded in the program (assets/CMakeLists.txt reads the rows below) all
// come from it.
#pragma once

#include <array>

// One row per sound: SOUND(name, resource number). assets/CMakeLists.txt reads the numbers from
// the rows as written, so keep that form.
// clang-format off
#define DROWNLIGHT_SOUNDS(SOUND)                                                                 \
    SOUND(Alert,          1)  /* "ALERT!" at Start: three times, waiting each time */          \
    SOUND(TreasurePlaced, 16) /* a treasure appears; at a level's end, twice, waiting */       \
    SOUND(TreasureGot,    17) /* a treasure is collected */                                    \
    SOUND(SubLost,        18) /* the sub is lost: seven starts, then once to its end */        \
    SOUND(ShieldRaised,   19) /* the countermeasure is triggered */                            \
    SOUND(MineBurst,      20) /* a torpedo destroys a mine */                                  \
    SOUND(TitleTune,      21) /* the title screen has loaded; plays on in the background */
// clang-format on

namespace drownlight::sounds {

#define DROWNLIGHT_SOUND_NAME(name, number) inline constexpr int name = number;
DROWNLIGHT_SOUNDS(DROWNLIGHT_SOUND_NAME)
#undef DROWNLIGHT_SOUND_NAME

// Every sound's number, in the list's order.
#define DROWNLIGHT_SOUND_NUMBER(name, number) number,
inline constexpr std::array kAll = {DROWNLIGHT_SOUNDS(DROWNLIGHT_SOUND_NUMBER)};
#undef DROWNLIGHT_SOUND_NUMBER

}  // namespace drownlight::sounds
