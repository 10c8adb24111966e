// The particle trails' frame: 10 effects of 100 particles, each trail of 5 or 20 points walked into
// camera-facing ribbon segments and written as six vertices a segment, against a plain loop writing the
// same vertices from the same trail points, and memcpy of the same vertex bytes as the floor.
// Run pinned to one core (taskset -c N), with --benchmark_enable_random_interleaving=true to alternate them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math3d/random.h"
#include "engine/world/effects/particle_poly_tube.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "tests/engine/world/render_stand_in.h"

namespace {

using zubo::Vector3;
using zubo::world::Emitter;
using zubo::world::ParticlePolyTube;

constexpr int32_t kEffects = 10;
constexpr int32_t kParticles = 100;
// Must be of unit length: the plain loop subtracts d's part along it using a bare dot product.
const Vector3 kForward{0.0f, 0.0f, 1.0f};

struct Trails {
    explicit Trails(int32_t steps) {
        // A hundred particles a second, each living one second, makes kParticles alive at once.
        // The filling loop below still goes by the effect's own capacity.
        data.particlesPerSecond = static_cast<float>(kParticles);
        data.minSpriteLifespan = data.maxSpriteLifespan = 1.0f;
        data.emissionLifeSpan = 100.0f;
        data.steps = steps;
        data.stepFrameCount = 0.01f;
        data.widthScale.AddKey(0.0f, 1.0f);
        data.color.AddKey(0.0f, 0xFFFFFFFFu);
        data.color.AddKey(1.0f, 0x00FF8000u);
        std::strcpy(data.texture, "fx/trail.dds");
        zubo::math3d::Random random;
        random.SetSeed(77);
        for (int32_t e = 0; e < kEffects; ++e) {
            ParticlePolyTube* effect = ParticlePolyTube::Create();
            // An effect that fails to start is released and left out. The totals are summed from
            // the effects kept, so the buffer and the rates still agree.
            if (!effect->InitFromData(&data, 0)) {
                effect->Release();
                continue;
            }
            for (int32_t i = 0; i < effect->capacity; ++i) {
                // The increment both picks the next slot and marks it live, so the live particles
                // are the first liveCount entries, as the later loops assume.
                Emitter::Particle& particle = *effect->particles[static_cast<size_t>(effect->liveCount++)];
                effect->InitParticle(particle, {random.GetFloat(-10, 10), random.GetFloat(0, 5), 0.0f}, {}, 0.0f);
                particle.lifespan = 1.0f;
                // With a lifespan of 1 the random ages cover the whole life, so particles fall at
                // different places on the colour curve.
                particle.age = random.GetFloat(0.0f, 1.0f);
            }
            // Every particle wanders one step a frame until its trail is full.
            for (int32_t step = 0; step < steps; ++step) {
                for (int32_t i = 0; i < effect->liveCount; ++i)
                    effect->particles[static_cast<size_t>(i)]->position +=
                        Vector3{random.GetFloat(-1, 1), random.GetFloat(-1, 1), random.GetFloat(-1, 1)};
                // The 0.011 passed is just over the 0.01 set in stepFrameCount. The positions must
                // move first, or the points recorded would fall on one another.
                effect->RecordTrails(0.011f);
            }
            // Counted after the trails are recorded, because this total sizes the vertex buffer.
            // Each point closes one segment, the first one starting at the particle itself, so 5
            // points need 30 vertices.
            points += effect->GetTotalPoints();
            effects.push_back(effect);
        }
        vertices.resize(static_cast<size_t>(points) * ParticlePolyTube::kVerticesPerSegment *
                        ParticlePolyTube::kVertexStride);
    }
    // The effects were started with data's address, so they are released before its texture and
    // while data still exists. A copied fixture would release them a second time.
    ~Trails() {
        for (ParticlePolyTube* effect : effects)
            effect->Release();
        data.loadedTexture.Release();
    }
    // Declared first, so it is built before the constructor creates any effect and destroyed after
    // the destructor has released them.
    zubo::world::testing::RenderStandIn renderer;
    zubo::world::ParticlePolyTubeFxData data;
    std::vector<ParticlePolyTube*> effects;
    std::vector<uint8_t> vertices;
    int64_t points = 0;
};

void TubeSegmentsAndVertices(benchmark::State& state) {
    Trails fixture(static_cast<int32_t>(state.range(0)));
    int64_t written = 0;
    for (auto _ : state) {
        uint8_t* out = fixture.vertices.data();
        // The call's result is a number of segments, scaled here to bytes, so each effect writes
        // directly behind the one before it.
        for (ParticlePolyTube* effect : fixture.effects)
            out += effect->WriteTrailVertices(kForward, out, effect->GetTotalPoints()) *
                   ParticlePolyTube::kVerticesPerSegment * ParticlePolyTube::kVertexStride;
        benchmark::DoNotOptimize(fixture.vertices.data());
        written += fixture.points;
    }
    state.SetItemsProcessed(written);
    state.SetBytesProcessed(written * ParticlePolyTube::kVerticesPerSegment * ParticlePolyTube::kVertexStride);
}

// What a plain loop computes from the same trails: each point's camera-facing side, normalised, its two
// corners, the texture coordinate along the trail's length and one colour, written as six vertices.
void PlainLoopOfTheVertices(benchmark::State& state) {
    Trails fixture(static_cast<int32_t>(state.range(0)));
    // Trail data is copied out of the effects before timing, with lengths and the inverse total
    // already worked out. The timed loop is left with the sides, corners and writes.
    struct Trail {
        Vector3 head;
        float halfWidth;
        float inverseLength;
        uint32_t color;
        std::vector<Vector3> points;
        std::vector<float> lengths;
    };
    std::vector<Trail> trails;
    for (ParticlePolyTube* effect : fixture.effects) {
        for (int32_t i = 0; i < effect->liveCount; ++i) {
            const Emitter::Particle& particle = *effect->particles[static_cast<size_t>(i)];
            Trail& trail = trails.emplace_back();
            trail.head = particle.position;
            trail.halfWidth = effect->GetTrail(particle).halfWidth;
            trail.color = 0xFFFFFFFFu;
            float walked = 0.0f;
            Vector3 previous = particle.position;
            for (uint32_t k = 0; k < effect->GetTrail(particle).count; ++k) {
                const Vector3 point = effect->GetPoint(particle, k).position;
                walked += (previous - point).Length();
                trail.points.push_back(point);
                trail.lengths.push_back((previous - point).Length());
                previous = point;
            }
            // If all points lie on the particle, the length is 0. An inverse of 0 then keeps the
            // texture coordinate at 0 where a division would give no usable number.
            trail.inverseLength = walked > 0.0f ? 1.0f / walked : 0.0f;
        }
    }
    int64_t written = 0;
    for (auto _ : state) {
        float* out = reinterpret_cast<float*>(fixture.vertices.data());
        for (const Trail& trail : trails) {
            Vector3 previous = trail.head;
            Vector3 previousWidth{};
            float walked = 0.0f;
            for (size_t k = 0; k < trail.points.size(); ++k) {
                const Vector3& point = trail.points[k];
                const Vector3 d = previous - point;
                // Removing d's part along the view and crossing with the view gives a side at
                // right angles to both. For d = (3, 0, 4), the flattened vector is (3, 0, 0) and
                // the side (0, 3, 0), which a half width of 0.5 scales to (0, 0.5, 0).
                Vector3 side = kForward.Cross(d - kForward * d.Dot(kForward));
                const float length = std::sqrt(side.Dot(side));
                // A segment seen exactly end on has no side. It stays zero, giving that end no
                // width, and the division by zero is avoided.
                if (length > 0.0f)
                    side = side * (trail.halfWidth / length);
                // Each segment starts with the side the last one ended with, so neighbours share
                // their corners and the ribbon has no gaps. The first has no predecessor and uses
                // its own side at both ends.
                const Vector3 startWidth = k == 0 ? side : previousWidth;
                // Lengths of 1 and 3 give an inverse of 0.25, so the segments run from 0 to 0.25
                // and from 0.25 to 1.
                const float a = walked * trail.inverseLength;
                walked += trail.lengths[k];
                const float b = walked * trail.inverseLength;
                const Vector3 corners[4] = {previous - startWidth, previous + startWidth, point - side, point + side};
                const float us[4] = {a, a, b, b};
                const float vs[4] = {0.0f, 1.0f, 0.0f, 1.0f};
                // Two triangles, 0 1 2 and 2 1 3, share the edge between corners 1 and 2 and wind
                // the same way.
                static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
                for (int corner : kOrder) {
                    out[0] = corners[corner].x;
                    out[1] = corners[corner].y;
                    out[2] = corners[corner].z;
                    out[3] = out[4] = out[5] = 0.0f;
                    // The colour's bits are copied unchanged into a float slot. Assigning the
                    // integer would convert its value instead.
                    std::memcpy(out + 6, &trail.color, 4);
                    out[7] = us[corner];
                    out[8] = vs[corner];
                    // Nine floats make one vertex of 36 bytes. This must match kVertexStride, by
                    // which the buffer is sized and the byte rate reckoned.
                    out += 9;
                }
                previous = point;
                previousWidth = side;
            }
        }
        benchmark::DoNotOptimize(fixture.vertices.data());
        // Makes the compiler treat the buffer as read here, so it cannot drop vertex writes that
        // the next pass overwrites.
        benchmark::ClobberMemory();
        written += fixture.points;
    }
    state.SetItemsProcessed(written);
    state.SetBytesProcessed(written * ParticlePolyTube::kVerticesPerSegment * ParticlePolyTube::kVertexStride);
}

// The same vertex bytes copied.
void MemcpyOfTheVertices(benchmark::State& state) {
    Trails fixture(static_cast<int32_t>(state.range(0)));
    // The source has the size of the fixture's vertex buffer, so the copy moves as many bytes as
    // the writers are credited with. Filling it happens before timing.
    const std::vector<uint8_t> source(fixture.vertices.size(), 1);
    int64_t written = 0;
    for (auto _ : state) {
        std::memcpy(fixture.vertices.data(), source.data(), source.size());
        benchmark::DoNotOptimize(fixture.vertices.data());
        written += fixture.points;
    }
    state.SetItemsProcessed(written);
    state.SetBytesProcessed(written * ParticlePolyTube::kVerticesPerSegment * ParticlePolyTube::kVertexStride);
}

// The argument is the number of recorded steps per trail.
BENCHMARK(TubeSegmentsAndVertices)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoopOfTheVertices)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyOfTheVertices)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
