// The sound player: one audio device, opened once. A sound is a whole WAV image in memory; it is
// decoded, converted to the device's format and queued, after whatever was queued has been
// dropped, which cuts off the sound that was playing. Without a device the game runs silently
// and a waiting play still takes the sound's length, so the game's timing stays.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

namespace drownlight {

class SdlSound {
  public:
    SdlSound();
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool HasDevice() const { return device_ != 0; }
    // Plays the image in the background, or returns once it has played.
    void Play(std::span<const std::uint8_t> wav, bool wait);
    // Bytes still waiting in the device's queue.
    std::uint32_t QueuedBytes() const;
    // How long the device's own buffer holds, in nanoseconds.
    std::int64_t BufferNs() const;

  private:
    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
};

}  // namespace drownlight
