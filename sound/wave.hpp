// basWave: plays a sound resource in the background or while the caller waits. The sounds'
// names are in sound/sounds.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sound/sounds.hpp"

namespace drownlight {
struct Game;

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
