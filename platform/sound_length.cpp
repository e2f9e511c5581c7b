/*
 * Reads the byte rate and the data size from fixed offsets of a 44-byte canonical WAV header,
 * little-endian, and divides them to get whole milliseconds.
 */
#include "platform/sound_length.hpp"

namespace drownlight {

std::int64_t SoundLengthMs(std::span<const std::uint8_t> wav) {
    if (wav.size() < 44) return 0;
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(wav[at]) | static_cast<std::uint32_t>(wav[at + 1]) << 8 |
               static_cast<std::uint32_t>(wav[at + 2]) << 16 |
               static_cast<std::uint32_t>(wav[at + 3]) << 24;
    };
    const std::uint64_t byteRate = u32(28);
    const std::uint64_t dataBytes = u32(40);
    if (byteRate == 0) return 0;
    // Sixty-four bits keep dataBytes * 1000 from overflowing; adding byteRate - 1 rounds up, so 1
    // byte at 3000 bytes a second gives 1 ms, not 0.
    return static_cast<std::int64_t>((dataBytes * 1000 + byteRate - 1) / byteRate);
}

}  // namespace drownlight
