#include "sound/wave.hpp"

#include "assets/resources.hpp"

namespace drownlight {

std::uint32_t SoundFlags(std::optional<std::int32_t> mode) {
    using namespace sound_flags;
    const auto given = static_cast<std::uint32_t>(mode.value_or(Async | NoDefault | Memory));
    // Never an alias or a file name: always the image in memory.
    return (given & ~(Alias | FileName)) | Memory;
}

void PlayWave(Platform& platform, WaveModule& wave, int number, std::string_view type,
              std::optional<std::int32_t> mode) {
    platform.NoteSound(number, mode.value_or(7));
    const auto image = type == "SOUND" ? SoundResource(number) : std::span<const std::uint8_t>{};
    if (image.empty()) return;  // no such sound: nothing to play

    // The module buffer now holds the new image. The backend copies what it queues, so the old
    // image is never read after this point.
    wave.soundBuffer.assign(image.begin(), image.end());
    const std::uint32_t flags = SoundFlags(mode);

    // Paint what the caller changed and take queued input before a waiting sound holds us.
    platform.PumpEvents();
    platform.PlaySound(wave.soundBuffer, (flags & sound_flags::Async) == 0);
}

}  // namespace drownlight
