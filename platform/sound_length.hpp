// How long a sound plays: what a backend waits for when it cannot play the sound (no device, the
// headless clock) or plays it elsewhere (the browser), so that a waiting sound takes its time
// everywhere.
#pragma once

#include <cstdint>
#include <span>

namespace drownlight {

// The length of a WAV image's sound in whole milliseconds (data bytes / byte rate, rounded up); 0
// for an image that is not a canonical WAV.
std::int64_t SoundLengthMs(std::span<const std::uint8_t> wav);

}  // namespace drownlight
