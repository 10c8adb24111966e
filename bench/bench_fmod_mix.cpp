// The stand-in's mixer on 32 and 256 channels of one 60-second sound (60 s of output, mixed without
// a device) against sox mixing the same file as many times over ("sox -m"), which reads and
// decodes each input as it mixes; and against plain loops over the same frames in memory, one
// straight (the rates agree) and one interpolating at a double-precision position. The stand-in plays
// its voices at the mix's rate (argument 2: 0), which takes its straight path, or at 44,100 Hz (1),
// which interpolates; run with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// so that ours and the loops alternate.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/system_core.h"

namespace {

constexpr size_t kSeconds = 60;

// A minute of tone made by sox for the run, removed when the program ends.
struct Tone {
    Tone() : path("/tmp/bench_fmod_mix_" + std::to_string(getpid()) + ".wav") {
        const std::string command = "sox -n -r 48000 -b 16 -c 1 " + path + " synth 60 sine 440 vol 0.01";
        if (std::system(command.c_str()) != 0)
            std::abort();
    }
    ~Tone() { std::remove(path.c_str()); }
    const std::string path;
};

const std::string& ToneFile() {
    static const Tone tone;
    return tone.path;
}

// Argument 2: 0 at the sound's own rate, 1 at 44,100 Hz.
void StandInMix(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    FMOD::System* system = nullptr;
    FMOD::System_Create(&system);
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    system->setSoftwareChannels(channels);
    system->init(channels, FMOD_INIT_NORMAL, nullptr);
    FMOD::Sound* sound = nullptr;
    system->createSound(ToneFile().c_str(), FMOD_2D, nullptr, &sound);
    std::vector<float> block(fmodstandin::kDspBlockFrames * 2);
    for (auto _ : state) {
        for (int i = 0; i < channels; ++i) {
            FMOD::Channel* channel = nullptr;
            system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
            if (state.range(1) != 0 && channel != nullptr)
                channel->setFrequency(44100.0f);
        }
        for (size_t done = 0; done < kSeconds * fmodstandin::kMixRate; done += fmodstandin::kDspBlockFrames)
            fmodstandin::RenderMix(system->Core(), block.data(), fmodstandin::kDspBlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    system->release();
}

void SoxMix(benchmark::State& state) {
    std::string command = "sox -m";
    for (int i = 0; i < state.range(0); ++i)
        command += " -v 1 " + ToneFile();
    command += " -t f32 -c 2 -r 48000 /dev/null 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sox failed");
    }
}

// Argument 2: 0 straight, 1 interpolating.
void PlainLoopMix(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const bool interpolate = state.range(1) != 0;
    const size_t count = kSeconds * fmodstandin::kMixRate;
    std::vector<float> tone(count);
    for (size_t i = 0; i < count; ++i)
        tone[i] = 0.01f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 440.0 * i / fmodstandin::kMixRate));
    const size_t frames = fmodstandin::kDspBlockFrames;
    std::vector<float> block(frames * 2);
    const float left = 0.7f;
    const float right = 0.7f;
    for (auto _ : state) {
        std::vector<double> positions(channels, 0.0);
        for (size_t done = 0; done < count; done += frames) {
            std::fill(block.begin(), block.end(), 0.0f);
            for (int v = 0; v < channels; ++v) {
                double& position = positions[v];
                if (!interpolate) {
                    const size_t at = static_cast<size_t>(position);
                    const size_t run = std::min(frames, count - at);
                    const float* in = tone.data() + at;
                    for (size_t k = 0; k < run; ++k) {
                        block[k * 2] += left * in[k];
                        block[k * 2 + 1] += right * in[k];
                    }
                    position += static_cast<double>(run);
                    continue;
                }
                for (size_t k = 0; k < frames && position < static_cast<double>(count); ++k) {
                    const size_t index = static_cast<size_t>(position);
                    const float fraction = static_cast<float>(position - index);
                    const float a = tone[index];
                    const float b = tone[std::min(index + 1, count - 1)];
                    const float value = a + (b - a) * fraction;
                    block[k * 2] += left * value;
                    block[k * 2 + 1] += right * value;
                    position += 1.0;
                }
            }
            benchmark::DoNotOptimize(block.data());
        }
    }
}

BENCHMARK(PlainLoopMix)->ArgsProduct({{32, 256}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StandInMix)->ArgsProduct({{32, 256}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SoxMix)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
