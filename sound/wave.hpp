// basWave: plays a sound resource in the background or while the caller waits. The sounds'
// names are in sound/sounds.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "sound/sounds.hpp"

namespace drownlight {

// The module's own variable: the image of the sound last asked for. The backend copies what it
// queues, so an image is never read after the next play replaces it.
struct WaveModule {
    std::vector<std::uint8_t> soundBuffer;
};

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

// Plays sound `number` of type "SOUND" (any other type plays nothing) with the caller's mode;
// events are pumped first. Every call is told to the window layer, a sound or not.
void PlayWave(Platform& platform, WaveModule& wave, int number, std::string_view type,
              std::optional<std::int32_t> mode = std::nullopt);
}  // namespace drownlight
