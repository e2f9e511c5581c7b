// The sound player on SDL's dummy audio driver, which plays in real time to nowhere, and with
// no audio at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/resources.hpp"
#include "platform/monotonic_clock.hpp"
#include "platform/sdl/sdl_sound.hpp"
#include "sound/sounds.hpp"
#include "tests/sdl/dummy_video.hpp"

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

// Context switches of SDL's audio threads so far (each wake-up is one), from /proc.
long AudioThreadSwitches() {
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) != 0) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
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
    // The device's buffer and the sleeps, not the seconds of a wait gone wrong; the bound leaves
    // room for a machine busy with other work.
    EXPECT_LT(took, 300 + 1500);
    EXPECT_EQ(sound.QueuedBytes(), 0u);
}

// Once everything has played the device rests: its thread stops waking for every buffer until
// the next sound, which it takes at once, and a waiting play still lasts the sound's length.
// With no game running the device is then closed after a while.
TEST_F(SoundTest, ADeviceThatHasPlayedEverythingRestsUntilTheNextSound) {
    SdlSound sound;
    ASSERT_TRUE(sound.HasDevice());
    sound.Play(Wav(44100, 2, 50), false);
    const std::int64_t due = sound.NextRestNs(false);
    EXPECT_GE(due, MonotonicNs() + 40000000);  // not before the sound has played
    const std::int64_t giveUp = MonotonicNs() + 3000000000LL;
    while (!sound.Resting() && MonotonicNs() < giveUp) {
        SleepUntilNs(std::max(sound.NextRestNs(false), MonotonicNs() + 1000000));
        sound.Rest(MonotonicNs(), false);
    }
    ASSERT_TRUE(sound.Resting());
    EXPECT_EQ(sound.NextRestNs(false), -1);  // nothing more to do while a game runs
    EXPECT_TRUE(sound.DeviceOpen());
    const long before = AudioThreadSwitches();
    SleepUntilNs(MonotonicNs() + 300000000);  // 26 buffers of the dummy driver
    EXPECT_LE(AudioThreadSwitches() - before, 1);

    const std::int64_t start = MonotonicNs();
    sound.Play(Wav(22050, 2, 300), true);
    EXPECT_FALSE(sound.Resting());
    const std::int64_t took = ElapsedMs(start);
    EXPECT_GE(took, 300);
    EXPECT_LT(took, 300 + 400);

    // With no game running: closed a second after the sound, without waiting on its thread.
    while (sound.DeviceOpen() && MonotonicNs() < giveUp + 2000000000LL) {
        SleepUntilNs(std::max(sound.NextRestNs(true), MonotonicNs() + 1000000));
        sound.Rest(MonotonicNs(), true);
    }
    EXPECT_FALSE(sound.DeviceOpen());
    EXPECT_GE(ElapsedMs(start), 300 + 1000);
    EXPECT_EQ(sound.NextRestNs(true), -1);
    sound.Play(Wav(44100, 1, 100), false);  // the next sound opens it again
    EXPECT_TRUE(sound.DeviceOpen());
    EXPECT_GT(sound.QueuedBytes(), 0u);
}

TEST_F(SoundTest, BackgroundPlayReturnsAtOnce) {
    SdlSound sound;
    const std::int64_t start = MonotonicNs();
    // Four seconds of sound: a play that waited for it would take them all, while returning at
    // once takes milliseconds, however busy the machine.
    sound.Play(Wav(22050, 2, 4000), false);
    EXPECT_LT(ElapsedMs(start), 2000);
}

TEST_F(SoundTest, WithoutAudioTheGameIsSilentButWaitsTheSoundsLength) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSound sound;
    EXPECT_FALSE(sound.HasDevice());
    const std::int64_t start = MonotonicNs();
    sound.Play(Wav(8000, 2, 250), true);
    const std::int64_t took = ElapsedMs(start);
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 250 + 1500);           // its length, not seconds more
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

// Damaged images are refused before SDL reads them: a chunk that claims more bytes than the
// image holds once made SDL allocate 2.3 GB for a 160-byte image. A sound whose conversion would
// need more than kMostSoundBytes is decoded but not played.
TEST_F(SoundTest, DecodingRefusesChunksLongerThanTheImageAndSoundsTooLongToConvert) {
    SDL_AudioSpec device{};
    device.freq = 44100;
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    auto withDataLength = [](std::vector<std::uint8_t> w, std::uint32_t length) {
        for (int i = 0; i < 4; ++i) w[40 + i] = static_cast<std::uint8_t>(length >> (8 * i));
        return w;
    };
    auto withChunk = [](std::vector<std::uint8_t> w, const std::vector<std::uint8_t>& chunk) {
        w.insert(w.begin() + 36, chunk.begin(), chunk.end());
        return w;
    };
    const std::vector<std::uint8_t> whole = Wav(22050, 2, 100);
    auto withChannels = [](std::vector<std::uint8_t> w, std::uint8_t channels) {
        w[22] = channels;
        return w;
    };
    const std::vector<std::uint8_t> oddChunk = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
        bool decoded, converted;
    } cases[] = {
        {"a whole image", whole, true, true},
        {"a chunk of odd length, padded", withChunk(whole, oddChunk), true, true},
        {"data claimed far past the end", withDataLength(whole, 0x65000080), false, false},
        {"data claimed one byte past the end",
         withDataLength(whole, static_cast<std::uint32_t>(whole.size() - 44 + 1)), false, false},
        {"a chunk whose length runs into the data",
         withChunk(whole, {'L', 'I', 'S', 'T', 200, 0, 0, 0}), false, false},
        {"a sound of 1 Hz, too long at the device's rate", Wav(1, 2, 2000000), true, false},
        // Six channels by the header but frames of four bytes by its block size: the last frame
        // is cut short and left out, never queued in part.
        {"six channels in frames of four bytes", withChannels(Wav(44100, 2, 1), 6), true, true},
    };
    for (const Case& c : cases) {
        const DecodedSound sound = DecodeWav(c.image, &device);
        EXPECT_EQ(sound.decoded, c.decoded) << c.name;
        EXPECT_EQ(sound.converted, c.converted) << c.name;
        EXPECT_LE(sound.samples.size(), kMostSoundBytes) << c.name;
        EXPECT_EQ(sound.samples.size() % 4, 0u) << c.name << ": whole frames of the device";
    }
    const DecodedSound decoded = DecodeWav(whole, &device);
    EXPECT_EQ(decoded.lengthNs, 100000000);
    EXPECT_EQ(decoded.samples.size(), 4410u * 4);  // 100 ms at 44100 Hz, two channels of 16 bits
    // Every sound of the game decodes and converts.
    for (const int number : sounds::kAll) {
        const DecodedSound sound = DecodeWav(SoundResource(number), &device);
        EXPECT_TRUE(sound.decoded && sound.converted) << number;
        EXPECT_GT(sound.samples.size(), 0u) << number;
    }
}

}  // namespace
}  // namespace drownlight::testing
