// The sound player on SDL's dummy audio driver, which plays in real time to nowhere, and with
// no audio at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/sdl_clock.hpp"
#include "platform/sdl/sdl_sound.hpp"
#include "tests/sdl/canvas.hpp"

namespace drownlight::testing {
namespace {

// A canonical 16-bit PCM WAV image of `ms` milliseconds of a square wave.
std::vector<std::uint8_t> Wav(int rate, int channels, int ms) {
    const std::uint32_t frames = static_cast<std::uint32_t>(rate) * ms / 1000;
    const std::uint32_t data = frames * channels * 2;
    std::vector<std::uint8_t> w;
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(s[i]));
    };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        w.push_back(static_cast<std::uint8_t>(v));
        w.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    u32(36 + data);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    text("data");
    u32(data);
    for (std::uint32_t i = 0; i < frames * channels; ++i) u16((i / 40) % 2 ? 0x2000 : 0xE000);
    return w;
}

std::int64_t ElapsedMs(std::int64_t startNs) {
    return (MonotonicNs() - startNs) / 1000000;
}

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override { UseDummyDrivers(); }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(SoundTest, ANewSoundCutsOffTheOneQueued) {
    SdlSound sound;
    ASSERT_TRUE(sound.HasDevice()) << SDL_GetError();
    // Two seconds of 22050 Hz stereo, converted to the device's 44100 Hz stereo 16-bit.
    sound.Play(Wav(22050, 2, 2000), false);
    const std::uint32_t first = sound.QueuedBytes();
    EXPECT_GT(first, 44100u * 4);  // more than a second still to play
    // A short mono blip replaces it: only the blip is left to play.
    sound.Play(Wav(44100, 1, 100), false);
    const std::uint32_t second = sound.QueuedBytes();
    EXPECT_LE(second, 44100u * 4 / 10);
    EXPECT_GT(second, 0u);
}

TEST_F(SoundTest, WaitingPlayReturnsOnceTheSoundHasPlayed) {
    SdlSound sound;
    ASSERT_TRUE(sound.HasDevice());
    const std::int64_t start = MonotonicNs();
    sound.Play(Wav(22050, 2, 300), true);
    const std::int64_t took = ElapsedMs(start);
    EXPECT_GE(took, 300);
    EXPECT_LT(took, 300 + 400);  // the device's buffer and the sleeps, not seconds more
    EXPECT_EQ(sound.QueuedBytes(), 0u);
}

TEST_F(SoundTest, BackgroundPlayReturnsAtOnce) {
    SdlSound sound;
    const std::int64_t start = MonotonicNs();
    sound.Play(Wav(22050, 2, 1000), false);
    EXPECT_LT(ElapsedMs(start), 200);
}

TEST_F(SoundTest, WithoutAudioTheGameIsSilentButWaitsTheSoundsLength) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSound sound;
    EXPECT_FALSE(sound.HasDevice());
    const std::int64_t start = MonotonicNs();
    sound.Play(Wav(8000, 2, 250), true);
    const std::int64_t took = ElapsedMs(start);
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 250 + 500);            // its length, not seconds more
    sound.Play(Wav(8000, 2, 250), false);  // background: silent, at once
    EXPECT_EQ(sound.QueuedBytes(), 0u);
}

TEST_F(SoundTest, ImagesThatAreNotSoundsAreIgnored) {
    SdlSound sound;
    const std::vector<std::uint8_t> junk(100, 0x55);
    sound.Play(junk, true);
    sound.Play({}, true);
    const std::vector<std::uint8_t> whole = Wav(22050, 2, 100);
    sound.Play(std::span(whole).first(30), false);  // cut off inside its header
    EXPECT_EQ(sound.QueuedBytes(), 0u);
}

}  // namespace
}  // namespace drownlight::testing
