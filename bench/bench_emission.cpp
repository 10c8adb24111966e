// A frame of 10,000 rain-box particles through the emitter's emission step against a plain loop that
// draws the same random numbers from the same generator and writes the same records.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/world/effects/emitter.h"
#include "engine/world/effects/fx_group.h"

namespace {

using zubo::Vector3;
using zubo::world::Emitter;
using zubo::world::FxGroup;

constexpr int32_t kParticles = 10000;
constexpr float kFrame = 0.016f;

// What one particle receives at birth, the same fields in both benchmarks.
struct Record {
    Vector3 position;
    Vector3 velocity;
    float timeOffset;
};

class RecordingEmitter final : public Emitter {
public:
    // The storage gets its full size before pointers to it are taken and is not resized later, so
    // they stay valid.
    RecordingEmitter() : storage(kParticles), records(kParticles) {
        for (Particle& particle : storage)
            particles.push_back(&particle);
        capacity = kParticles;
        emissionType = kRainBoxEmission;
        spawnFunction = &Emitter::RainBoxShape;
        spaceMode = 2;
        // The curve's 3, the widths 1 and 2 and the speeds 4 to 6 correspond to the bounds written
        // out in PlainLoopFrame. Change them, or the seed 4242, in both places.
        spreadCurve.AddKey(0.0f, 3.0f);
        spreadWidth1 = 1.0f;
        spreadWidth2 = 2.0f;
        minSpeed = 4.0f;
        maxSpeed = 6.0f;
        group = fxGroup;
        fxGroup->random.SetSeed(4242);
    }

    void InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity, float timeOffset) override {
        // The particle's distance from the start of storage is its record's index, so the third
        // particle writes records[2]. This holds only for particles that live in storage.
        records[static_cast<size_t>(&particle - storage.data())] = {position, velocity, timeOffset};
    }

    ~RecordingEmitter() override { fxGroup->Release(); }

    // Members are initialised in this order, before the constructor's body uses the group; the
    // destructor releases it.
    FxGroup* fxGroup = FxGroup::Create();
    std::vector<Particle> storage;
    std::vector<Record> records;
};

void EmitParticlesFrame(benchmark::State& state) {
    RecordingEmitter emitter;
    for (auto _ : state) {
        // Marks all particles as free again, so each pass can emit the full 10,000 within the
        // capacity.
        emitter.liveCount = 0;
        emitter.EmitParticles(kParticles, kFrame);
        benchmark::DoNotOptimize(emitter.records.data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(EmitParticlesFrame);

void PlainLoopFrame(benchmark::State& state) {
    zubo::math3d::Random random;
    random.SetSeed(4242);
    std::vector<Record> records(kParticles);
    for (auto _ : state) {
        // Spreads the births over the frame: a step is 0.016 / 10,000 = 0.0000016 s, the first
        // particle gets one step and the last the whole 0.016.
        const float step = (1.0f / static_cast<float>(kParticles)) * kFrame;
        for (int32_t i = 0; i < kParticles; ++i) {
            Record& record = records[static_cast<size_t>(i)];
            // Draws go x, y, z, then speed. The order matters, since each draw advances the
            // generator.
            record.position.x = random.GetFloat(-3.0f, 3.0f);
            record.position.y = random.GetFloat(-1.0f, 1.0f);
            record.position.z = random.GetFloat(-2.0f, 2.0f);
            record.velocity = {0.0f, -random.GetFloat(4.0f, 6.0f), 0.0f};
            record.timeOffset = static_cast<float>(i + 1) * step;
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(PlainLoopFrame);

}  // namespace

BENCHMARK_MAIN();
