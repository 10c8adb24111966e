// The processor particle system's frame: sorting its live particles by camera distance and writing
// four vertices a particle, for 10 to 100 effects of 1,000 to 10,000 particles, against memcpy of the
// same vertex bytes and std::sort of the same keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/math3d/random.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/sfx/particle_fx_data.h"

namespace {

using zubo::Vector3;
using zubo::world::Emitter;
using zubo::world::ParticlePoly;

// Both benchmarks measure distance from this point, 30 units behind the origin on z. The particles
// lie within 10 units of the origin in x and z, so the depths to sort run from about 20 to 40.
const Vector3 kCamera{0.0f, 2.0f, -30.0f};

// The fixture is built before the timed loop starts and holds one reference to each effect until
// its destructor releases them.
struct Effects {
    Effects(int32_t count, int32_t particles) {
        zubo::world::ParticlePolyFxData data;
        data.particlesPerSecond = static_cast<float>(particles);
        data.minSpriteLifespan = data.maxSpriteLifespan = 1.0f;
        data.emissionLifeSpan = 100.0f;
        data.particleSortType = 1;
        data.spriteScale.AddKey(0.0f, 1.0f);
        data.spriteScale.AddKey(1.0f, 2.0f);
        data.particleColor.AddKey(0.0f, 0xFFFFFFFFu);
        data.particleColor.AddKey(1.0f, 0x00FF8000u);
        data.texture[0] = 't';
        // The fixed seed gives both benchmarks the same particles for the same pair of sizes, so
        // their times can be compared.
        zubo::math3d::Random random;
        random.SetSeed(77);
        for (int32_t e = 0; e < count; ++e) {
            ParticlePoly* effect = ParticlePoly::Create();
            effect->InitFromData(&data, 0);
            for (int32_t i = 0; i < effect->capacity; ++i) {
                // liveCount is both the index of the next slot and the count of slots in use, so
                // it is raised in the same expression that takes the slot.
                Emitter::Particle& particle = *effect->particles[static_cast<size_t>(effect->liveCount++)];
                effect->InitParticle(particle,
                                     {random.GetFloat(-10, 10), random.GetFloat(0, 5), random.GetFloat(-10, 10)},
                                     {random.GetFloat(-1, 1), random.GetFloat(0, 2), random.GetFloat(-1, 1)}, 0.0f);
                // These fields are set after InitParticle so that it cannot overwrite them. The
                // random life fraction spreads the particles between the two scale keys and the
                // two colour keys.
                particle.lifespan = 1.0f;
                particle.lifeFraction = random.GetFloat(0.0f, 1.0f);
                // The previous position lies 0.033 s back along the velocity: a velocity of (1, 2,
                // 0) puts it (0.033, 0.066, 0) behind.
                particle.previousPosition = particle.position - particle.velocity * 0.033f;
            }
            effects.push_back(effect);
        }
        // The buffer has room for one effect, 4,000 vertices for 1,000 particles, and the next
        // effect overwrites it. An effect's capacity must therefore not exceed the particle count
        // asked for.
        vertices.resize(static_cast<size_t>(particles) * 4);
    }
    ~Effects() {
        for (ParticlePoly* effect : effects)
            effect->Release();
    }
    std::vector<ParticlePoly*> effects;
    std::vector<ParticlePoly::PlainVertex> vertices;
};

void ParticleFillAndSort(benchmark::State& state) {
    Effects fixture(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const ParticlePoly::BillboardAxes axes;
    int64_t particles = 0;
    for (auto _ : state) {
        for (ParticlePoly* effect : fixture.effects) {
            effect->SortParticles(kCamera, {0.0f, 0.0f, 1.0f});
            effect->FillPlain(fixture.vertices.data(), effect->liveCount, axes);
            // Nothing reads the vertices back, so this keeps the compiler from dropping the
            // writes.
            benchmark::DoNotOptimize(fixture.vertices.data());
            particles += effect->liveCount;
        }
    }
    state.SetItemsProcessed(particles);
}

// The same bytes copied and the same keys sorted by the standard library.
void MemcpyAndStdSort(benchmark::State& state) {
    Effects fixture(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    // Only the number of bytes matters to memcpy, so the source keeps its default vertices.
    std::vector<ParticlePoly::PlainVertex> source(fixture.vertices.size());
    std::vector<float> keys;
    std::vector<std::vector<float>> effectKeys;
    for (ParticlePoly* effect : fixture.effects) {
        std::vector<float> own;
        // The distances are worked out before timing starts, so the timed part here is copying and
        // sorting alone.
        for (int32_t i = 0; i < effect->liveCount; ++i)
            own.push_back((effect->particles[static_cast<size_t>(i)]->position - kCamera).Length());
        effectKeys.push_back(std::move(own));
    }
    int64_t particles = 0;
    for (auto _ : state) {
        for (const std::vector<float>& own : effectKeys) {
            // The sort works in place, so each pass starts again from a copy of the unsorted keys.
            // This copy is timed too, though keys keeps its storage between passes.
            keys = own;
            // The greater-than order puts the farthest particle first.
            std::sort(keys.begin(), keys.end(), std::greater<>());
            std::memcpy(fixture.vertices.data(), source.data(), own.size() * 4 * sizeof(ParticlePoly::PlainVertex));
            benchmark::DoNotOptimize(fixture.vertices.data());
            benchmark::DoNotOptimize(keys.data());
            particles += static_cast<int64_t>(own.size());
        }
    }
    state.SetItemsProcessed(particles);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    // The two loops give four runs. The first argument becomes range(0), the effects, and the
    // second range(1), the particles of each, so the largest run asks for 100 times 10,000, a
    // million particles an iteration.
    for (int64_t effects : {10, 100})
        for (int64_t particles : {1000, 10000})
            bench->Args({effects, particles});
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(ParticleFillAndSort)->Apply(Sizes);
BENCHMARK(MemcpyAndStdSort)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
