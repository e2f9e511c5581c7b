#include "platform/sdl/sdl_sound.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/headless/headless_platform.hpp"
#include "platform/sdl/sdl_clock.hpp"

namespace drownlight {

namespace {

std::int64_t LengthNs(const SDL_AudioSpec& layout, std::uint32_t bytes) {
    const std::int64_t frameBytes =
        static_cast<std::int64_t>(SDL_AUDIO_BITSIZE(layout.format) / 8) * layout.channels;
    if (frameBytes <= 0 || layout.freq <= 0) return 0;
    return static_cast<std::int64_t>(bytes) / frameBytes * 1000000000 / layout.freq;
}

}  // namespace

SdlSound::SdlSound() = default;

SdlSound::~SdlSound() {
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

std::int64_t SdlSound::IdleCloseNs() const {
    return device_ != 0 ? silentFromNs_ + kLingerNs : -1;
}

void SdlSound::CloseIfIdle(std::int64_t nowNs) {
    if (device_ == 0 || nowNs < IdleCloseNs() || QueuedBytes() > 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

std::uint32_t SdlSound::QueuedBytes() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

std::int64_t SdlSound::BufferNs() const {
    return device_ != 0 && have_.freq > 0
               ? static_cast<std::int64_t>(have_.samples) * 1000000000 / have_.freq
               : 0;
}

void SdlSound::Play(std::span<const std::uint8_t> wav, bool wait) {
    const std::int64_t start = MonotonicNs();
    SDL_AudioSpec layout{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw =
        wav.empty() ? nullptr : SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    const bool decoded = rw && SDL_LoadWAV_RW(rw, 1, &layout, &samples, &length) != nullptr;
    const std::int64_t soundNs =
        decoded ? LengthNs(layout, length) : HeadlessPlatform::SoundLengthMs(wav) * 1000000;

    bool queued = false;
    if (decoded && Open()) {
        SDL_AudioCVT cvt{};
        if (SDL_BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq, have_.format,
                              have_.channels, have_.freq) >= 0) {
            cvt.len = static_cast<int>(length);
            cvt.buf = static_cast<Uint8*>(std::malloc(static_cast<std::size_t>(length) *
                                                      static_cast<std::size_t>(cvt.len_mult)));
            if (cvt.buf) {
                std::memcpy(cvt.buf, samples, length);
                if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                    const Uint32 bytes = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
                    SDL_ClearQueuedAudio(device_);
                    queued = SDL_QueueAudio(device_, cvt.buf, bytes) == 0;
                }
                std::free(cvt.buf);
            }
        }
    }
    if (samples) SDL_FreeWAV(samples);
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
