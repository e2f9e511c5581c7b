// Reading and measuring the game's WAV images in the tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace drownlight::test {

inline std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

// The samples of a canonical 16-bit PCM WAV image, as fractions of full scale, by channel.
struct Pcm {
    int channels = 0, rate = 0;
    std::vector<std::vector<double>> channel;
    std::size_t Frames() const { return channel.empty() ? 0 : channel[0].size(); }
};

inline Pcm ReadPcm(std::span<const std::uint8_t> wav) {
    Pcm pcm;
    pcm.channels = static_cast<int>(Le16(wav, 22));
    pcm.rate = static_cast<int>(Le32(wav, 24));
    const std::size_t frames = Le32(wav, 40) / (2 * static_cast<std::size_t>(pcm.channels));
    pcm.channel.assign(static_cast<std::size_t>(pcm.channels), std::vector<double>(frames));
    for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < pcm.channels; ++c) {
            const auto raw = static_cast<std::int16_t>(Le16(wav, 44 + (f * pcm.channels + c) * 2));
            pcm.channel[c][f] = raw / 32768.0;
        }
    }
    return pcm;
}

// RMS level in dB below full scale of all channels over [from, to) seconds.
inline double RmsDecibels(const Pcm& pcm, double from, double to) {
    const auto first = static_cast<std::size_t>(from * pcm.rate);
    const auto last = std::min(static_cast<std::size_t>(to * pcm.rate), pcm.Frames());
    double sum = 0;
    std::size_t count = 0;
    for (const auto& samples : pcm.channel) {
        for (std::size_t i = first; i < last; ++i, ++count) sum += samples[i] * samples[i];
    }
    return 10 * std::log10(sum / static_cast<double>(count));
}

// The frequency (to 2 Hz) with the most energy over [from, to) seconds, channels mixed, Hann
// window, searched by Goertzel's method from 60 Hz to 4 kHz or the Nyquist frequency.
inline double StrongestFrequency(const Pcm& pcm, double from, double to) {
    const auto first = static_cast<std::size_t>(from * pcm.rate);
    const auto last = std::min(static_cast<std::size_t>(to * pcm.rate), pcm.Frames());
    const std::size_t n = last - first;
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        double mixed = 0;
        for (const auto& samples : pcm.channel) mixed += samples[first + i];
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(n));
        x[i] = mixed * hann;
    }
    double best = 0, bestPower = -1;
    for (double f = 60; f < std::min(4000.0, pcm.rate / 2.0); f += 2) {
        const double k = 2 * std::cos(2 * std::numbers::pi * f / pcm.rate);
        double s1 = 0, s2 = 0;
        for (const double v : x) {
            const double s = v + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

}  // namespace drownlight::test
