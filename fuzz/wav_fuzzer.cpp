// Any bytes as a sound: the game's reading of a WAV image (the length it waits for without a
// device) and SDL's decoding and conversion to the device's format, as SdlSound::Play does them.
#include <SDL.h>

#include <cstdint>
#include <span>

#include "fuzz/check.hpp"
#include "platform/sdl/sdl_sound.hpp"
#include "platform/sound_length.hpp"

using namespace drownlight;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> wav(data, size);
    Check(SoundLengthMs(wav) >= 0, "a length is never negative");

    // The format SdlSound asks of the device.
    SDL_AudioSpec device{};
    device.freq = 44100;
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    device.samples = 1024;
    const DecodedSound sound = DecodeWav(wav, &device);
    Check(sound.decoded || (!sound.converted && sound.samples.empty()), "undecoded is silent");
    Check(sound.lengthNs >= 0, "a decoded length is never negative");
    if (sound.converted) Check(sound.samples.size() % 4 == 0, "whole 16-bit stereo frames");
    return 0;
}
