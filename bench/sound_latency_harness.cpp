// From a play to its first sample leaving SDL, with the game's own sounds, on SDL's disk audio
// driver (it writes what is played to a file, at the pace of a sound card), while two threads
// keep both cores busy. A sample leaves SDL when the audio thread takes it from the queue; the
// queue is watched continuously, which also shows every buffer the thread took and so any gap
// that a sound card would have played as an underrun. Between plays the device rests, as the
// game's loop lets it once a sound has played (its thread stopped); with REST 0 it never does,
// and the audio thread keeps waking for every buffer, as before the device could rest.
//
//   sound_latency_harness [PLAYS [BUSY_THREADS [REST]]]        (defaults: 40 2 1)
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "assets/resources.hpp"
#include "platform/monotonic_clock.hpp"
#include "platform/sdl/sdl_sound.hpp"
#include "sound/sounds.hpp"

using namespace drownlight;

int main(int argc, char** argv) {
    const int plays = argc > 1 ? std::atoi(argv[1]) : 40;
    const int busyThreads = argc > 2 ? std::atoi(argv[2]) : 2;
    const bool rest = argc > 3 ? std::atoi(argv[3]) != 0 : true;
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    SdlSound sound;
    if (!sound.HasDevice()) {
        std::fprintf(stderr, "no audio device: %s\n", SDL_GetError());
        return 1;
    }
    std::atomic<bool> busy{true};
    std::vector<std::thread> load;
    for (int i = 0; i < busyThreads; ++i)
        load.emplace_back([&busy] {
            volatile unsigned x = 0;
            while (busy) x = x + 1;
        });
    // The watcher runs ahead of the load where it may (as root), so that what it sees late is
    // the audio thread and not itself.
    setpriority(PRIO_PROCESS, 0, -20);

    SDL_AudioSpec format{};
    format.freq = 44100;
    format.format = AUDIO_S16SYS;
    format.channels = 2;
    std::vector<double> latencies, gaps;
    for (int i = 0; i < plays; ++i) {
        const auto wav =
            SoundResource(sounds::kAll[static_cast<std::size_t>(i) % sounds::kAll.size()]);
        if (wav.empty()) continue;
        // The whole sound on the device (the disk driver takes the format asked for): the thread
        // may take its first buffer before Play has even returned.
        const auto whole = static_cast<std::uint32_t>(DecodeWav(wav, &format).samples.size());
        const std::int64_t start = MonotonicNs();
        sound.Play(wav, false);
        std::int64_t taken = 0, last = 0;
        std::uint32_t before = whole;
        // Watch the queue until the sound has left it.
        while (MonotonicNs() - start < 3000000000LL) {
            const std::uint32_t now = sound.QueuedBytes();
            if (now < before) {
                const std::int64_t t = MonotonicNs();
                if (taken == 0) taken = t;
                if (last != 0) gaps.push_back(static_cast<double>(t - last) / 1e6);
                last = t;
                before = now;
            }
            if (now == 0) break;
            SleepUntilNs(MonotonicNs() + 250000);  // watch without taking a core
        }
        if (taken != 0) latencies.push_back(static_cast<double>(taken - start) / 1e6);
        // The game's loop rests the device once the sound has played; the next sound comes a
        // while later.
        while (rest && !sound.Resting() && sound.NextRestNs(false) >= 0) {
            SleepUntilNs(std::max(sound.NextRestNs(false), MonotonicNs()));
            sound.Rest(MonotonicNs(), false);
        }
        SleepUntilNs(MonotonicNs() + 20000000);
    }
    busy = false;
    for (auto& t : load) t.join();

    auto report = [](const char* what, std::vector<double> v) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        std::printf("%s: median %.1f ms, 95th percentile %.1f ms, worst %.1f ms (%zu)\n", what,
                    v[v.size() / 2], v[v.size() * 95 / 100], v.back(), v.size());
    };
    std::printf("buffer %d frames (%.1f ms), %s between plays\n", SdlSound::kBufferFrames,
                static_cast<double>(sound.BufferNs()) / 1e6,
                rest ? "the device resting" : "the device running");
    report("play to first sample leaving SDL", latencies);
    report("between buffers taken", gaps);
    const double buffer = static_cast<double>(sound.BufferNs()) / 1e6;
    const auto late =
        std::count_if(gaps.begin(), gaps.end(), [buffer](double g) { return g > 2 * buffer; });
    std::printf("buffers taken more than two buffers apart (underruns on a card): %ld\n",
                static_cast<long>(late));
    return 0;
}
