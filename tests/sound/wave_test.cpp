#include "sound/wave.hpp"

#include "assets/resources.hpp"
#include "tests/game/fixture.hpp"

namespace drownlight::testing {
namespace {

TEST(SoundFlagsTest, MemoryAlwaysSetAliasAndFileNameAlwaysCleared) {
    struct Case {
        std::optional<std::int32_t> mode;
        std::uint32_t flags;
    } cases[] = {
        {1, 5},       {0, 4}, {std::nullopt, 7},
        {0x10001, 5},  // a system sound's name: still the image in memory
        {0x20000, 4},  // a file name: likewise
        {0x30003, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundFlags(c.mode), c.flags) << c.mode.value_or(-1);
}

class PlayWaveTest : public GameTest {};

// Each play is recorded as the caller asked, pumps queued keys before it starts, and a waiting
// play holds the clock for the sound's length; an unknown number plays nothing and takes no time.
TEST_F(PlayWaveTest, RecordsPumpsAndWaits) {
    Running();
    struct Case {
        int number;
        std::optional<std::int32_t> mode;
        std::int64_t heldMs;
    } cases[] = {
        {16, 1, 0},
        {16, 0, 906},  // 79872 data bytes at 88200 bytes a second
        {17, std::nullopt, 0},
        {1, 0, 868},
        {99, 0, 0},
    };
    for (const Case& c : cases) {
        platform.sounds.clear();
        const std::int64_t before = platform.clock;
        PlayWave(game.platform, game.wave, c.number, "SOUND", c.mode);
        ASSERT_EQ(platform.sounds.size(), 1u);
        EXPECT_EQ(platform.sounds[0], std::make_pair(c.number, c.mode.value_or(7)));
        EXPECT_EQ(platform.clock - before, c.heldMs) << "sound " << c.number;
    }
    EXPECT_TRUE(SoundResource(99).empty());
}

// Every sound the catalogue names has its generated file: playing it while waiting takes the
// sound's time, where a number without a file would play nothing and take none.
TEST_F(PlayWaveTest, EveryNamedSoundHasItsGeneratedSound) {
    Running();
    struct Named {
        const char* name;
        int number;
    };
#define DROWNLIGHT_NAMED_SOUND(name, number) Named{#name, sounds::name},
    const Named named[] = {DROWNLIGHT_SOUNDS(DROWNLIGHT_NAMED_SOUND)};
#undef DROWNLIGHT_NAMED_SOUND
    for (const Named& sound : named) {
        SCOPED_TRACE(sound.name);
        const std::int64_t before = platform.clock;
        PlayWave(game.platform, game.wave, sound.number, "SOUND", kPlayAndWait);
        EXPECT_GT(platform.clock - before, 0);
        EXPECT_FALSE(game.wave.soundBuffer.empty());
        game.wave.soundBuffer.clear();
    }
}

TEST_F(PlayWaveTest, QueuedKeysAreHandledAtItsPumpAndTheBufferHoldsTheImage) {
    Running();
    s.Heading = 0;
    platform.QueueKey(37);
    platform.ArmQueuedKeys();
    PlayWave(game.platform, game.wave, 19, "SOUND", 1);
    EXPECT_EQ(s.Heading, 1);  // the Left key was taken at the sound's pump
    const auto image = SoundResource(19);
    ASSERT_EQ(game.wave.soundBuffer.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), game.wave.soundBuffer.begin()));
}

}  // namespace
}  // namespace drownlight::testing
