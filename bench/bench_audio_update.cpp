// The audio object's frame update over 1,000 and 10,000 idle range-managed 3D events (the listener
// beyond their distance) against a plain loop over the same positions computing the same distances,
// and audio events taken from the module's block pool against plain new.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/audio_event.h"
#include "platform/fmod/stand_in_settings.h"
#include "tests/support/res_folder_files.h"

namespace {

using zubo::audio::Audio;
using zubo::audio::AudioEvent;

// Times four loops in two pairs: Audio::Update against a bare distance loop over the same grid of
// points, and pool blocks against heap blocks in batches of 1,000. Idle builds the scene in its
// constructor and takes it down in its destructor, both outside the timed loop, so AudioUpdate
// measures Update alone. Events are released before the Audio object that created them is cleared.
struct Idle {
    explicit Idle(int count) {
        fmodstandin::SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
        audio.Init(32);
        audio.LoadEventProject("sample.fev");
        // Event z values reach only 99 at 10,000 events, so the listener stays at least 4,901
        // units from each of them.
        const float far[3] = {0.0f, 0.0f, 5000.0f};
        const float still[3] = {0.0f, 0.0f, 0.0f};
        for (int i = 0; i < count; ++i) {
            auto* event = static_cast<AudioEvent*>(audio.CreateEvent("sample/world/birds/song", 0, false));
            // Lays the events out in rows of 100: event 250 gets x = 50 and z = 2.
            const float at[3] = {static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)};
            event->Set3DAttributes(at, still);
            event->SetAutoPlay(true);
            events.push_back(event);
        }
        const float forward[3] = {0.0f, 0.0f, 1.0f};
        const float up[3] = {0.0f, 1.0f, 0.0f};
        audio.Set3DListener(far, still, forward, up);
    }
    ~Idle() {
        for (AudioEvent* event : events)
            event->Release();
        audio.ReleaseAll();
    }
    // Declared before audio, so it is built first and destroyed after it.
    zubo::testing::ResFolderFiles files{ZUBO_SOUND_FIXTURES};
    Audio audio;
    std::vector<AudioEvent*> events;
};

void AudioUpdate(benchmark::State& state) {
    Idle idle(static_cast<int>(state.range(0)));
    for (auto _ : state)
        idle.audio.Update();
}

void PlainDistances(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> positions;
    // Same grid as in Idle, stored as three floats a point, so point i starts at index i * 3.
    for (int i = 0; i < count; ++i)
        positions.insert(positions.end(), {static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)});
    const float listener[3] = {0.0f, 0.0f, 5000.0f};
    for (auto _ : state) {
        int within = 0;
        for (int i = 0; i < count; ++i) {
            const float dx = positions[i * 3] - listener[0];
            const float dy = positions[i * 3 + 1] - listener[1];
            const float dz = positions[i * 3 + 2] - listener[2];
            within += std::sqrt(dx * dx + dy * dy + dz * dz) <= 40.0f ? 1 : 0;
        }
        // Uses the count, which stays 0 at these distances, so that the compiler cannot drop the
        // loop.
        benchmark::DoNotOptimize(within);
    }
}

void PoolRecords(benchmark::State& state) {
    zubo::audio::AudioEventPool pool;
    std::vector<void*> taken(1000);
    for (auto _ : state) {
        // All 1,000 blocks are out at once before the first goes back, so one block cannot serve
        // the whole batch.
        for (void*& record : taken)
            record = pool.Take();
        for (void* record : taken)
            pool.Give(record);
    }
}

void NewRecords(benchmark::State& state) {
    // Raw storage with the size and alignment of an AudioEvent, so new runs no constructor and
    // only the allocation is compared.
    struct Record {
        alignas(AudioEvent) unsigned char storage[sizeof(AudioEvent)];
    };
    std::vector<Record*> taken(1000);
    for (auto _ : state) {
        for (Record*& record : taken)
            record = new Record;
        for (Record* record : taken)
            delete record;
        // Makes the compiler assume memory is read and written here, which helps to keep the
        // allocations from being optimized away.
        benchmark::ClobberMemory();
    }
}

BENCHMARK(AudioUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainDistances)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(NewRecords)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
