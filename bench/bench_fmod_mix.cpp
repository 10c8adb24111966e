// The stand-in's mixer on 32 and 256 channels of one 60-second sound (60 s of output, mixed without
// a device) against sox mixing the same file as many times over ("sox -m"), which reads and
// decodes each input as it mixes.
#include <benchmark/benchmark.h>
#include <unistd.h>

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

const std::string& ToneFile() {
    static const std::string path = [] {
        std::string file = "/tmp/bench_fmod_mix_" + std::to_string(getpid()) + ".wav";
        const std::string command = "sox -n -r 48000 -b 16 -c 1 " + file + " synth 60 sine 440 vol 0.01";
        if (std::system(command.c_str()) != 0)
            std::abort();
        return file;
    }();
    return path;
}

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
        for (int i = 0; i < channels; ++i)
            system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr);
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

BENCHMARK(StandInMix)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SoxMix)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
