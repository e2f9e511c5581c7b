// basWave: plays a sound resource in the background or while the caller waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace drownlight {
struct Game;

// The sound catalogue: the resource numbers of the game's sounds, and when each plays.
namespace sounds {
// clang-format off
inline constexpr int Alert          = 1;   // "ALERT!" at Start: three times, waiting each time
inline constexpr int TreasurePlaced = 16;  // a treasure appears; at a level's end, twice, waiting
inline constexpr int TreasureGot    = 17;  // a treasure is collected
inline constexpr int SubLost        = 18;  // the sub is lost: seven starts, then once to its end
inline constexpr int ShieldRaised   = 19;  // the countermeasure is triggered
inline constexpr int MineBurst      = 20;  // a torpedo destroys a mine
inline constexpr int TitleTune      = 21;  // the title screen has loaded; plays on in the background
// clang-format on
}  // namespace sounds

// The callers' modes: in the background, or returning when the sound has played.
inline constexpr std::int32_t kPlayInBackground = 1;
inline constexpr std::int32_t kPlayAndWait = 0;

namespace sound_flags {
inline constexpr std::uint32_t Async = 0x0001;
inline constexpr std::uint32_t NoDefault = 0x0002;
inline constexpr std::uint32_t Memory = 0x0004;
inline constexpr std::uint32_t Alias = 0x10000;
inline constexpr std::uint32_t FileName = 0x20000;
}  // namespace sound_flags

// The flags PlayWave hands to the player for a caller's mode (7 when none was given).
std::uint32_t SoundFlags(std::optional<std::int32_t> mode);

void PlayWave(Game& game, int number, std::string_view type,
              std::optional<std::int32_t> mode = std::nullopt);
}  // namespace drownlight
