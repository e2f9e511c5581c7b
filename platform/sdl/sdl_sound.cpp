#include "platform/sdl/sdl_sound.hpp"

#include <algorithm>

#include "platform/monotonic_clock.hpp"
#include "platform/sound_length.hpp"

namespace drownlight {

namespace {

std::uint32_t FrameBytes(const SDL_AudioSpec& layout) {
    return static_cast<std::uint32_t>(SDL_AUDIO_BITSIZE(layout.format) / 8) * layout.channels;
}

std::int64_t LengthNs(const SDL_AudioSpec& layout, std::uint32_t bytes) {
    const std::int64_t frameBytes = FrameBytes(layout);
    if (frameBytes <= 0 || layout.freq <= 0) return 0;
    return static_cast<std::int64_t>(bytes) / frameBytes * 1000000000 / layout.freq;
}

// Whether every chunk of a RIFF WAVE image lies inside it. SDL takes a chunk's length as
// written and allocates for it before it reads, so one damaged length would cost gigabytes.
bool ChunksFit(std::span<const std::uint8_t> wav) {
    auto text = [&](std::size_t at, const char* word) {
        return std::equal(word, word + 4, wav.begin() + static_cast<std::ptrdiff_t>(at));
    };
    if (wav.size() < 12 || !text(0, "RIFF") || !text(8, "WAVE")) return false;
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const std::size_t length = static_cast<std::size_t>(wav[at + 4]) | wav[at + 5] << 8 |
                                   wav[at + 6] << 16 | static_cast<std::size_t>(wav[at + 7]) << 24;
        if (length > wav.size() - at - 8) return false;
        at += 8 + length + length % 2;  // a chunk of odd length is padded to an even one
    }
    return true;
}

}  // namespace

SdlSound::SdlSound() = default;

SdlSound::~SdlSound() {
    Wake();  // SDL's close waits for the device's thread
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (tried_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::Open() {
    if (device_ != 0) return true;
    if (tried_ && !available_) return false;
    // Either step may fail on a machine without sound; the game then plays silently.
    if (!tried_) {
        tried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0);
    if (device_ == 0) return false;
    available_ = true;
    silentFromNs_ = MonotonicNs();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlSound::HasDevice() {
    return device_ != 0 || Open();
}

std::int64_t SdlSound::NextRestNs(bool closing) const {
    if (device_ == 0) return -1;
    if (!resting_) return silentFromNs_;
    return closing ? silentFromNs_ + kLingerNs : -1;
}

void SdlSound::Rest(std::int64_t nowNs, bool closing) {
    if (device_ == 0 || nowNs < silentFromNs_) return;
    if (QueuedBytes() > 0) {
        // Played slower than its length (a busy machine): look again a buffer later.
        silentFromNs_ = nowNs + BufferNs();
        return;
    }
    if (!resting_) {
        // Holding the device's lock keeps its thread waiting for it, without a wake-up.
        SDL_LockAudioDevice(device_);
        resting_ = true;
    }
    if (closing && nowNs >= silentFromNs_ + kLingerNs) {
        Wake();
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void SdlSound::Wake() {
    if (!resting_) return;
    resting_ = false;
    SDL_UnlockAudioDevice(device_);
}

std::uint32_t SdlSound::QueuedBytes() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

std::int64_t SdlSound::BufferNs() const {
    return device_ != 0 && have_.freq > 0
               ? static_cast<std::int64_t>(have_.samples) * 1000000000 / have_.freq
               : 0;
}

DecodedSound DecodeWav(std::span<const std::uint8_t> wav, const SDL_AudioSpec* device) {
    DecodedSound sound;
    SDL_AudioSpec layout{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = ChunksFit(wav) && wav.size() <= kMostSoundBytes
                        ? SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()))
                        : nullptr;
    sound.decoded = rw && SDL_LoadWAV_RW(rw, 1, &layout, &samples, &length) != nullptr;
    if (!sound.decoded) return sound;
    sound.lengthNs = LengthNs(layout, length);
    // Only whole frames are converted and queued: a damaged header can leave a part of one at
    // the end, which would shift every frame after it.
    if (FrameBytes(layout) > 0) length -= length % FrameBytes(layout);

    SDL_AudioCVT cvt{};
    if (device &&
        SDL_BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq, device->format,
                          device->channels, device->freq) >= 0 &&
        static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(cvt.len_mult) <=
            kMostSoundBytes) {
        cvt.len = static_cast<int>(length);
        sound.samples.resize(static_cast<std::size_t>(length) *
                             static_cast<std::size_t>(cvt.len_mult));
        std::copy_n(samples, length, sound.samples.begin());
        cvt.buf = sound.samples.data();
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
            sound.samples.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
            sound.converted = true;
        }
    }
    SDL_FreeWAV(samples);
    return sound;
}

void SdlSound::Play(std::span<const std::uint8_t> wav, bool wait) {
    const std::int64_t start = MonotonicNs();
    // The device opens (if it is closed) only for an image that can be a sound.
    const SDL_AudioSpec* device = ChunksFit(wav) && Open() ? &have_ : nullptr;
    DecodedSound sound = DecodeWav(wav, device);
    const std::int64_t soundNs = sound.decoded ? sound.lengthNs : SoundLengthMs(wav) * 1000000;
    bool queued = false;
    if (sound.converted) {
        SDL_ClearQueuedAudio(device_);
        queued = SDL_QueueAudio(device_, sound.samples.data(),
                                static_cast<Uint32>(sound.samples.size())) == 0;
        // The device's thread takes the sound the moment it is let go.
        if (queued) Wake();
    }
    if (queued) silentFromNs_ = std::max(silentFromNs_, start + soundNs + BufferNs());
    if (!wait) return;

    // The sound's own length first, then whatever the queue still holds, then the device's
    // buffer, which plays after the queue has emptied into it.
    SleepUntilNs(start + soundNs);
    if (!queued) return;
    const std::int64_t giveUp = MonotonicNs() + 1000000000;
    while (QueuedBytes() > 0 && MonotonicNs() < giveUp) SleepUntilNs(MonotonicNs() + 1000000);
    SleepUntilNs(MonotonicNs() + BufferNs());
}

}  // namespace drownlight
