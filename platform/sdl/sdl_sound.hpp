// The sound player: one audio device, opened once. A sound is a whole WAV image in memory; it is
// decoded, converted to the device's format and queued, after whatever was queued has been
// dropped, which cuts off the sound that was playing. Without a device the game runs silently
// and a waiting play still takes the sound's length, so the game's timing stays.
//
// The device is opened when first needed, with a short buffer (512 frames, under 12 ms at
// 44.1 kHz) so a sound starts soon after it is asked for. SDL's audio thread wakes at every
// buffer even when nothing plays (pausing the device only makes it play silence), so once
// everything has played the device rests: the player holds the device's lock, and the thread
// waits for it without waking until the next sound lets it go, which it takes at once. With no
// game running the device is also closed after a second of silence (the next sound opens it
// again), so the program keeps no thread at all.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace drownlight {

// A WAV image made ready to play: decoded by SDL and converted to the device's format.
struct DecodedSound {
    bool decoded = false;       // SDL could read the image
    std::int64_t lengthNs = 0;  // the sound's own length, when decoded
    bool converted = false;     // samples hold it in the device's format
    std::vector<std::uint8_t> samples;
};

// The most bytes a sound image, or the buffer its conversion needs, may take: a minute and a
// half of CD sound, where the game's longest is under two seconds.
inline constexpr std::size_t kMostSoundBytes = 16 * 1024 * 1024;

// Decodes any bytes as a WAV image and, when `device` is given, converts the samples to its
// format. Images that are not WAV, damaged ones (a chunk longer than what holds it), formats
// SDL cannot convert and sounds past kMostSoundBytes come back undecoded or unconverted;
// nothing here needs an audio device.
DecodedSound DecodeWav(std::span<const std::uint8_t> wav, const SDL_AudioSpec* device);

class SdlSound {
  public:
    SdlSound();
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Whether sounds can be heard: the device opens, or is open.
    bool HasDevice();
    bool DeviceOpen() const { return device_ != 0; }
    // Plays the image in the background, or returns once it has played.
    void Play(std::span<const std::uint8_t> wav, bool wait);
    // Bytes still waiting in the device's queue.
    std::uint32_t QueuedBytes() const;
    // How long the device's own buffer holds, in nanoseconds.
    std::int64_t BufferNs() const;
    // When Rest next has something to do (a MonotonicNs reading), or -1: the open device rests
    // once the last sound has played, and, when `closing`, is closed kLingerNs after that.
    std::int64_t NextRestNs(bool closing) const;
    // Once the device has played everything, rests it; when `closing` and it has been silent
    // kLingerNs, closes it.
    void Rest(std::int64_t nowNs, bool closing);
    // The device's thread is stopped until the next sound.
    bool Resting() const { return resting_; }

    static constexpr int kBufferFrames = 512;
    static constexpr std::int64_t kLingerNs = 1000000000;

  private:
    bool Open();
    // Lets a resting device's thread go on.
    void Wake();

    bool tried_ = false;      // the audio subsystem was started (or failed to start)
    bool available_ = false;  // a device opened once
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    std::int64_t silentFromNs_ = 0;  // when the last sound will have played
    bool resting_ = false;           // the device's lock is held, its thread stopped
};

}  // namespace drownlight
