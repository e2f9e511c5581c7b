// The game's sounds, synthesised: each voice is a table row with its format, its length in
// sample frames and its loudness, and a procedure that shapes its pitch and envelope.
#include "sound/sounds.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "assets/gen/canvas.hpp"
#include "assets/gen/generate.hpp"

namespace drownlight::gen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct Channels {
    std::vector<double> left, right;
};

// A phase that follows a changing frequency.
class Oscillator {
  public:
    explicit Oscillator(int rate, double phase = 0) : rate_(rate), phase_(phase) {}
    double Step(double hertz) {
        const double value = phase_;
        phase_ = std::fmod(phase_ + kTwoPi * hertz / rate_, kTwoPi);
        return value;
    }

  private:
    int rate_;
    double phase_;
};

// Exponential glide from f0 to f1 as t goes from 0 to 1.
double Glide(double f0, double f1, double t) {
    return f0 * std::pow(f1 / f0, std::clamp(t, 0.0, 1.0));
}

// A short fade-in so no sound starts with a click.
double Attack(double t, double seconds) {
    return std::min(1.0, t / seconds);
}

// The options screen's alert: a siren whoop that rises and settles on a held note.
Channels Alert(int frames, int rate) {
    Channels out{std::vector<double>(frames), {}};
    Oscillator osc(rate);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        double f = t < 0.30   ? Glide(660, 1180, t / 0.30)
                   : t < 0.40 ? Glide(1180, 750, (t - 0.30) / 0.10)
                              : 750 + 6 * std::sin(kTwoPi * 7 * t);
        const double p = osc.Step(f);
        // A bright, reedy square-ish tone.
        const double tone = std::sin(p) + 0.30 * std::sin(3 * p) + 0.12 * std::sin(5 * p);
        const double level = t < 0.40 ? 1.0 : std::exp(-(t - 0.40) / 0.13);
        out.left[i] = tone * level * Attack(t, 0.005);
    }
    out.right = out.left;
    return out;
}

// A treasure appears: a steady bell-like tone that swells and fades.
Channels TreasureTone(int frames, int rate) {
    Channels out{std::vector<double>(frames), {}};
    Oscillator osc(rate);
    const double length = double(frames) / rate;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double p = osc.Step(745 + 4 * std::sin(kTwoPi * 5.5 * t));
        const double swell = std::pow(std::sin(std::numbers::pi * t / length), 1.6);
        out.left[i] = (std::sin(p) + 0.18 * std::sin(2 * p) + 0.06 * std::sin(3 * p)) * swell;
    }
    out.right = out.left;
    return out;
}

// A treasure is taken: a blip that rises while it dies away.
Channels Pickup(int frames, int rate) {
    Channels out{std::vector<double>(frames), {}};
    Oscillator osc(rate);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double p = osc.Step(Glide(520, 1900, t / 0.30));
        out.left[i] =
            (std::sin(p) + 0.2 * std::sin(2 * p)) * std::exp(-t / 0.075) * Attack(t, 0.003);
    }
    return out;
}

// The sub is lost: a heavy, growling tone sinking from 330 to 220 Hz under a rumble.
Channels Loss(int frames, int rate) {
    Channels out{std::vector<double>(frames), {}};
    Oscillator osc(rate);
    Rng rng(18);
    double rumble = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double p = osc.Step(Glide(330, 220, t / 0.55));
        rumble += 0.08 * (rng.Range(-1, 1) - rumble);
        const double tone = std::tanh(2.2 * std::sin(p)) + 0.25 * std::sin(0.5 * p);
        // Driven hard into a soft limit: loud and dense without hard clipping.
        out.left[i] =
            std::tanh(3.5 * (tone + 1.2 * rumble) * std::exp(-t / 0.32)) * Attack(t, 0.004);
    }
    out.right = out.left;
    return out;
}

// The countermeasure: a high ping, a touch apart in the two ears so it shimmers.
Channels Ping(int frames, int rate) {
    Channels out{std::vector<double>(frames), std::vector<double>(frames)};
    Oscillator left(rate), right(rate, 1.1);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double envelope = std::exp(-t / 0.085) * Attack(t, 0.002);
        const double pl = left.Step(1990), pr = right.Step(2035);
        out.left[i] = (std::sin(pl) + 0.15 * std::sin(2 * pl)) * envelope;
        out.right[i] = (std::sin(pr) + 0.15 * std::sin(2 * pr)) * envelope;
    }
    return out;
}

// A mine bursts: a falling whistle wrapped in hiss that differs left and right.
Channels MineBurst(int frames, int rate) {
    Channels out{std::vector<double>(frames), std::vector<double>(frames)};
    Oscillator osc(rate);
    Rng rng(20);
    double hissL = 0, hissR = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double p = osc.Step(Glide(1400, 400, t / 0.45));
        const double envelope = std::exp(-t / 0.16) * Attack(t, 0.002);
        hissL += 0.35 * (rng.Range(-1, 1) - hissL);
        hissR += 0.35 * (rng.Range(-1, 1) - hissR);
        const double tone = std::sin(p) + 0.25 * std::sin(2 * p);
        // The first crack is far louder than the rest: a soft limit rounds its peaks, so the
        // burst reaches its loudness without a clipped sample.
        out.left[i] = std::tanh(1.6 * (tone + 0.9 * hissL) * envelope);
        out.right[i] = std::tanh(1.6 * (tone + 0.9 * hissR) * envelope);
    }
    return out;
}

// The title tune: a low organ figure climbing over a drone, its last note held, then a long fade.
// The drone leans to the left ear and the figure to the right.
Channels TitleTune(int frames, int rate) {
    Channels out{std::vector<double>(frames), std::vector<double>(frames)};
    constexpr double kNotes[] = {130.81, 164.81, 196.00, 261.63, 196.00, 329.63};
    constexpr double kNoteLength = 0.25;
    Oscillator drone(rate), melody(rate);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const int note = std::min(static_cast<int>(t / kNoteLength), 5);
        const double inNote = t - note * kNoteLength;
        const double pd = drone.Step(130.81), pm = melody.Step(kNotes[note]);
        const double pluck = 0.65 + 0.35 * std::exp(-inNote / 0.08);
        const double bass = std::sin(pd) + 0.2 * std::sin(2 * pd);
        const double organ =
            (std::sin(pm) + 0.35 * std::sin(2 * pm) + 0.15 * std::sin(3 * pm)) * pluck;
        const double level = (t < 1.5 ? 1.0 : std::exp(-(t - 1.5) / 0.28)) * Attack(t, 0.01);
        out.left[i] = std::tanh(1.4 * (0.7 * bass + 0.4 * organ)) * level;
        out.right[i] = std::tanh(1.4 * (0.4 * bass + 0.7 * organ)) * level;
    }
    return out;
}

// A sound's voice: its format, its loudness and the procedure that shapes it.
struct Voice {
    int number;  // the sound's name in sounds::
    int channels;
    int rate;
    int dataBytes;
    double decibels;  // RMS of the whole sound below full scale
    Channels (*make)(int frames, int rate);
};

// One voice per sound of the catalogue (sound/sounds.hpp).
// clang-format off
constexpr Voice kVoices[] = {
    // sound                 channels  rate  data bytes  dB     shape
    {sounds::Alert,          2,       22050, 76524,     -10.5, Alert},
    {sounds::TreasurePlaced, 2,       22050, 79872,     -13.5, TreasureTone},
    {sounds::TreasureGot,    1,       44100, 34060,     -14.1, Pickup},
    {sounds::SubLost,        2,       22050, 55168,      -4.4, Loss},
    {sounds::ShieldRaised,   2,       22050, 29696,     -17.0, Ping},
    {sounds::MineBurst,      2,       22050, 45824,     -11.6, MineBurst},
    {sounds::TitleTune,      2,        8000, 80772,      -8.8, TitleTune},
};
// clang-format on

std::int16_t Quantise(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0)));
}

double RmsDecibels(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const std::int16_t s : samples) sum += double(s) * s;
    return 10 * std::log10(sum / static_cast<double>(samples.size()) / (32768.0 * 32768.0));
}

// Interleaves the channels at `gain`, clipping at full scale.
std::vector<std::int16_t> Render(const Channels& c, int channels, double gain) {
    std::vector<std::int16_t> out;
    out.reserve(c.left.size() * channels);
    for (std::size_t i = 0; i < c.left.size(); ++i) {
        out.push_back(Quantise(c.left[i] * gain));
        if (channels == 2) out.push_back(Quantise(c.right[i] * gain));
    }
    return out;
}

}  // namespace

Sound MakeSound(int number) {
    for (const Voice& v : kVoices) {
        if (v.number != number) continue;
        const int frames = v.dataBytes / (2 * v.channels);
        const Channels shaped = v.make(frames, v.rate);
        // The gain that brings the loudness to the catalogue's level; louder sounds clip, so
        // search rather than divide.
        double low = 0, high = 64;
        for (int i = 0; i < 48; ++i) {
            const double mid = (low + high) / 2;
            (RmsDecibels(Render(shaped, v.channels, mid)) < v.decibels ? low : high) = mid;
        }
        return {v.channels, v.rate, Render(shaped, v.channels, (low + high) / 2)};
    }
    throw std::runtime_error("sound " + std::to_string(number) + " has no voice in kVoices");
}

}  // namespace drownlight::gen
