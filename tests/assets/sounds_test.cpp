// The sounds against the catalogue: exact format and sizes, length, loudness, channels and
// the character of each (its pitch and how its level moves).
#include "sound/sounds.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "assets/resources.hpp"
#include "tests/assets/wav.hpp"

namespace drownlight {
namespace {

using test::Le16;
using test::Le32;

struct CatalogueEntry {
    int number;
    int channels;
    int rate;
    std::uint32_t fileBytes, dataBytes;
    double seconds;
    double decibels;
    bool channelsAlike;  // for stereo
};

constexpr CatalogueEntry kCatalogue[] = {
    {1, 2, 22050, 76568, 76524, 0.87, -10.5, true},
    {16, 2, 22050, 79916, 79872, 0.91, -13.5, true},
    {17, 1, 44100, 34104, 34060, 0.39, -14.1, true},
    {18, 2, 22050, 55212, 55168, 0.63, -4.4, true},
    {19, 2, 22050, 29740, 29696, 0.34, -17.0, false},
    {20, 2, 22050, 45868, 45824, 0.52, -11.6, false},
    {21, 2, 8000, 80816, 80772, 2.52, -8.8, false},
};

TEST(Sounds, HaveTheCatalogueFormatAndSizes) {
    for (const CatalogueEntry& e : kCatalogue) {
        SCOPED_TRACE(e.number);
        const auto wav = SoundResource(e.number);
        ASSERT_EQ(wav.size(), e.fileBytes);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(Le32(wav, 4), e.fileBytes - 8);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le32(wav, 16), 16u);
        EXPECT_EQ(Le16(wav, 20), 1u);  // PCM
        EXPECT_EQ(Le16(wav, 22), static_cast<std::uint32_t>(e.channels));
        EXPECT_EQ(Le32(wav, 24), static_cast<std::uint32_t>(e.rate));
        EXPECT_EQ(Le32(wav, 28), static_cast<std::uint32_t>(e.rate * e.channels * 2));
        EXPECT_EQ(Le16(wav, 32), static_cast<std::uint32_t>(e.channels * 2));
        EXPECT_EQ(Le16(wav, 34), 16u);
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        EXPECT_EQ(Le32(wav, 40), e.dataBytes);
    }
}

// The game's list of sounds (sound/sounds.hpp) and this catalogue hold the same numbers, and no
// other number has a sound.
TEST(Sounds, OnlyTheCatalogueNumbersExist) {
    std::set<int> catalogue, listed;
    for (const CatalogueEntry& e : kCatalogue) catalogue.insert(e.number);
    for (const int number : sounds::kAll) listed.insert(number);
    EXPECT_EQ(listed, catalogue);
    EXPECT_EQ(listed.size(), std::size(sounds::kAll)) << "a number listed twice";
    for (int number = -1; number <= 300; ++number)
        EXPECT_EQ(SoundResource(number).empty(), catalogue.count(number) == 0) << number;
}

TEST(Sounds, HaveTheCatalogueLengthLoudnessAndChannels) {
    for (const CatalogueEntry& e : kCatalogue) {
        SCOPED_TRACE(e.number);
        const test::Pcm pcm = test::ReadPcm(SoundResource(e.number));
        EXPECT_NEAR(static_cast<double>(pcm.Frames()) / pcm.rate, e.seconds, 0.005);
        EXPECT_NEAR(test::RmsDecibels(pcm, 0, 10), e.decibels, 1.0);
        if (e.channels == 2) {
            double difference = 0;
            for (std::size_t i = 0; i < pcm.Frames(); ++i) {
                difference += std::abs(pcm.channel[0][i] - pcm.channel[1][i]);
            }
            difference /= static_cast<double>(pcm.Frames());
            if (e.channelsAlike) {
                EXPECT_EQ(difference, 0.0);
            } else {
                EXPECT_GT(difference, 0.01) << "the two channels should differ audibly";
            }
        }
    }
}

// A sample at full scale is a clipped peak: a crackle on every sound card.
TEST(Sounds, NeverReachFullScale) {
    for (const CatalogueEntry& e : kCatalogue) {
        SCOPED_TRACE(e.number);
        const test::Pcm pcm = test::ReadPcm(SoundResource(e.number));
        int clipped = 0;
        for (const auto& samples : pcm.channel) {
            for (const double v : samples) clipped += v >= 32767 / 32768.0 || v <= -1.0 ? 1 : 0;
        }
        EXPECT_EQ(clipped, 0);
    }
}

// The strongest frequency over a stretch of a sound lies in a range.
struct PitchCase {
    int number;
    double from, to;  // seconds
    double lowHz, highHz;
};

constexpr PitchCase kPitches[] = {
    {1, 0.00, 0.06, 600, 780},     // the alert starts near 660 Hz,
    {1, 0.22, 0.30, 1050, 1250},   // rises to about 1180 Hz
    {1, 0.45, 0.80, 720, 780},     // and settles near 750 Hz
    {16, 0.00, 0.91, 730, 760},    // a steady tone near 745 Hz
    {17, 0.005, 0.03, 450, 700},   // the pickup blip starts low
    {17, 0.12, 0.18, 850, 1500},   // and rises
    {18, 0.00, 0.63, 220, 330},    // the loss is low
    {19, 0.00, 0.34, 1900, 2100},  // the ping is high, about 2 kHz
    {20, 0.00, 0.05, 1200, 1500},  // the mine burst falls from about 1.4 kHz
    {20, 0.38, 0.52, 380, 600},    // to about 0.4 kHz
    {21, 0.00, 2.52, 125, 335},    // the title tune is low
};

TEST(Sounds, HaveTheirPitch) {
    for (const PitchCase& c : kPitches) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.number << " from " << c.from << " s");
        const test::Pcm pcm = test::ReadPcm(SoundResource(c.number));
        const double hz = test::StrongestFrequency(pcm, c.from, c.to);
        EXPECT_GE(hz, c.lowHz);
        EXPECT_LE(hz, c.highHz);
    }
}

// How much louder one stretch of a sound is than another, in dB.
struct LevelCase {
    int number;
    double from1, to1, from2, to2;
    double leastDb, mostDb;
    const char* what;
};

constexpr LevelCase kLevels[] = {
    {1, 0.05, 0.20, 0.25, 0.40, -1.5, 1.5, "the alert's level is held for 0.4 s"},
    {1, 0.05, 0.40, 0.70, 0.87, 10, 99, "then falls away"},
    {16, 0.35, 0.55, 0.00, 0.15, 6, 99, "the treasure tone swells in the middle"},
    {16, 0.35, 0.55, 0.76, 0.91, 6, 99, "and fades out"},
    {17, 0.00, 0.05, 0.25, 0.39, 20, 99, "the pickup blip fades fast"},
    {18, 0.00, 0.15, 0.45, 0.63, 4, 99, "the loss decays"},
    {19, 0.00, 0.05, 0.25, 0.34, 15, 99, "the ping decays"},
    {20, 0.00, 0.10, 0.40, 0.52, 10, 99, "the mine burst decays"},
    {21, 0.10, 0.70, 0.80, 1.45, -2, 2, "the title tune is sustained for 1.5 s"},
    {21, 0.10, 1.45, 2.10, 2.52, 15, 99, "then fades a long way"},
};

TEST(Sounds, HaveTheirEnvelope) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.what);
        const test::Pcm pcm = test::ReadPcm(SoundResource(c.number));
        const double difference =
            test::RmsDecibels(pcm, c.from1, c.to1) - test::RmsDecibels(pcm, c.from2, c.to2);
        EXPECT_GE(difference, c.leastDb);
        EXPECT_LE(difference, c.mostDb);
    }
}

}  // namespace
}  // namespace drownlight
