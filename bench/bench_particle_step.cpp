// The emitter's step of its living particles (ageing, damping, gravity and a magnet's pull) and its sort
// by camera distance, for 10,000 and 100,000 particles (one effect of 10,000, two of 50,000: an emitter
// holds at most 65,536), against a plain loop of the same arithmetic over an array and std::sort of the
// same keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/math3d/random.h"
#include "engine/world/effects/particle_force.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/sfx/particle_fx_data.h"

namespace {

using zubo::Vector3;
using zubo::world::Emitter;
using zubo::world::ForcePush;
using zubo::world::ParticlePoly;

const Vector3 kCamera{0.0f, 2.0f, -30.0f};
constexpr float kStep = 0.016f;
constexpr float kFriction = 0.5f;
constexpr float kGravity = -2.0f;

ForcePush Magnet() {
    ForcePush push;
    push.position = {0.0f, 3.0f, 0.0f};
    push.strength = 0.05f;
    push.rangeType = 1;
    push.range = 40.0f;
    return push;
}

struct Start {
    Vector3 position;
    Vector3 velocity;
};

std::vector<Start> Starts(int64_t count) {
    zubo::math3d::Random random;
    random.SetSeed(77);
    std::vector<Start> starts;
    for (int64_t i = 0; i < count; ++i)
        starts.push_back({{random.GetFloat(-10, 10), random.GetFloat(0, 5), random.GetFloat(-10, 10)},
                          {random.GetFloat(-1, 1), random.GetFloat(0, 2), random.GetFloat(-1, 1)}});
    return starts;
}

// Effects of the given size whose particles live for ever, sorted by distance, under one magnet.
struct Effects {
    explicit Effects(int64_t total) {
        const int64_t perEffect = total > 50000 ? 50000 : total;
        zubo::world::ParticlePolyFxData data;
        data.particlesPerSecond = static_cast<float>(perEffect);
        data.minSpriteLifespan = data.maxSpriteLifespan = 1.0f;
        data.emissionLifeSpan = 100.0f;
        data.particleSortType = 1;
        data.friction = kFriction;
        data.accelForward = {0.0f, 1.0f, 0.0f};
        data.gravity.AddKey(0.0f, kGravity);
        data.texture[0] = 't';
        const std::vector<Start> starts = Starts(total);
        size_t next = 0;
        for (int64_t made = 0; made < total; made += perEffect) {
            ParticlePoly* effect = ParticlePoly::Create();
            effect->InitFromData(&data, 0);
            for (int32_t i = 0; i < effect->capacity; ++i, ++next) {
                Emitter::Particle& particle = *effect->particles[static_cast<size_t>(effect->liveCount++)];
                effect->InitParticle(particle, starts[next].position, starts[next].velocity, 0.0f);
                particle.lifespan = 1e9f;
            }
            effects.push_back(effect);
        }
    }
    ~Effects() {
        for (ParticlePoly* effect : effects)
            effect->Release();
    }
    std::vector<ParticlePoly*> effects;
};

void EmitterStepAndSort(benchmark::State& state) {
    Effects fixture(state.range(0));
    // The emitter's pushes of a linked force, as its update takes them.
    for (ParticlePoly* effect : fixture.effects) {
        effect->GetForcePushes().assign(1, Magnet());
    }
    int64_t particles = 0;
    for (auto _ : state) {
        for (ParticlePoly* effect : fixture.effects) {
            effect->StepParticles(kStep);
            effect->SortParticles(kCamera, {0.0f, 0.0f, 1.0f});
            particles += effect->liveCount;
        }
    }
    state.SetItemsProcessed(particles);
}

// The same arithmetic on plain arrays: age, damping, gravity along y, the magnet's pull, then
// std::sort of the camera distances.
void PlainLoopAndStdSort(benchmark::State& state) {
    const std::vector<Start> starts = Starts(state.range(0));
    std::vector<Vector3> positions;
    std::vector<Vector3> velocities;
    for (const Start& start : starts) {
        positions.push_back(start.position);
        velocities.push_back(start.velocity);
    }
    std::vector<float> ages(starts.size(), 0.0f);
    std::vector<float> keys(starts.size());
    const ForcePush magnet = Magnet();
    int64_t particles = 0;
    for (auto _ : state) {
        const float damping = std::max(0.0f, 1.0f - kFriction * kStep);
        for (size_t i = 0; i < positions.size(); ++i) {
            ages[i] += kStep;
            positions[i] += velocities[i] * kStep;
            velocities[i] *= damping;
            velocities[i].y += kGravity * kStep;
            velocities[i] += magnet.VelocityChange(positions[i]);
            keys[i] = (positions[i] - kCamera).Length();
        }
        std::sort(keys.begin(), keys.end(), std::greater<>());
        benchmark::DoNotOptimize(keys.data());
        particles += static_cast<int64_t>(positions.size());
    }
    state.SetItemsProcessed(particles);
}

void Sizes(benchmark::internal::Benchmark* bench) { bench->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond); }

BENCHMARK(EmitterStepAndSort)->Apply(Sizes);
BENCHMARK(PlainLoopAndStdSort)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
