// One update of 1,000 live, rotating particles in gravity and in radius mode, drawn alone (own
// quads) and batched (a range of a ParticleBatchNode's atlas). Beside them, the same arithmetic
// over the same records in a plain loop: the integration step and the four rotated corners.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/random.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/particle_batch_node.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace {

// Times steps of 1/60 s over 1,000 particles, through the particle system and through a
// hand-written loop. An Emitter sets up the system and fills it with a first update; Update() then
// times further updates, while PlainLoop() copies the filled particles and steps the copies
// itself. The BM_ functions only pick the mode and the drawing kind. Both paths report particles
// as items, so their figures compare directly.
constexpr int kParticles = 1000;
constexpr float kDt = 1.0f / 60.0f;

// Keeps a full particle system alive for one benchmark run. It holds a reference to the texture
// and to just one node: the batch when batched, otherwise the system. The destructor has to
// release that same one.
class Emitter {
public:
    Emitter(mirel2d::ParticleSystem::Mode mode, bool batched) : texture(new mirel2d::Texture2D()) {
        texture->initWithDummyData(32, 32);
        mirel2d::srand(1);
        system = mirel2d::ParticleSystemQuad::createWithTotalParticles(kParticles);
        system->setTexture(texture);
        system->setEmitterMode(mode);
        system->setPositionType(mirel2d::ParticleSystem::PositionType::GROUPED);
        // A life of 1,000,000 s is 60 million steps of 1/60 s, so particles should not run out
        // while the loop is timed.
        system->setLife(1.0e6f);
        system->setStartSize(8.0f);
        system->setEndSize(2.0f);
        system->setStartSpin(30.0f);
        system->setEndSpin(200.0f);
        system->setAngleVar(180.0f);
        system->setStartColor(mirel2d::Color4F(1.0f, 0.5f, 0.25f, 1.0f));
        system->setSpeed(40.0f);
        system->setGravity(mirel2d::Vec2(0.0f, -10.0f));
        system->setRadialAccel(5.0f);
        system->setTangentialAccel(3.0f);
        system->setStartRadius(80.0f);
        system->setEndRadius(10.0f);
        system->setRotatePerSecond(45.0f);
        // At this rate about 16.7 million particles are due in one 1/60 s step, far more than the
        // 1,000 places, so a single update can fill the system.
        system->setEmissionRate(1.0e9f);
        if (batched) {
            batch = mirel2d::ParticleBatchNode::createWithTexture(texture, kParticles);
            batch->retain();
            batch->addChild(system);
        } else {
            system->retain();
        }
        // Runs after the system has joined its batch, if there is one, so that the particles are
        // born in their final drawing setup.
        system->update(kDt);
    }
    ~Emitter() {
        if (batch != nullptr) {
            batch->release();
        } else {
            system->release();
        }
        texture->release();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        mirel2d::Director::destroyInstance();
    }
    mirel2d::ParticleSystemQuad* system = nullptr;

private:
    mirel2d::Texture2D* texture;
    mirel2d::ParticleBatchNode* batch = nullptr;
};

void Update(benchmark::State& state, mirel2d::ParticleSystem::Mode mode, bool batched) {
    Emitter emitter(mode, batched);
    // A partly filled system would do less work per update than the items reported below claim.
    if (emitter.system->getParticleCount() != kParticles) {
        state.SkipWithError("the emitter did not fill");
        return;
    }
    for (auto _ : state) {
        emitter.system->update(kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_GravityAlone(benchmark::State& state) { Update(state, mirel2d::ParticleSystem::Mode::GRAVITY, false); }
void BM_GravityBatched(benchmark::State& state) { Update(state, mirel2d::ParticleSystem::Mode::GRAVITY, true); }
void BM_RadiusAlone(benchmark::State& state) { Update(state, mirel2d::ParticleSystem::Mode::RADIUS, false); }
void BM_RadiusBatched(benchmark::State& state) { Update(state, mirel2d::ParticleSystem::Mode::RADIUS, true); }

// The rotated square of one particle, as the quad system writes it.
void Corners(const mirel2d::Particle& p, const mirel2d::Vec2& at, mirel2d::V3F_C4B_T2F_Quad& q) {
    const float h = p.size * 0.5f;
    const float r = -(p.rotation * 0.017453292f);
    const float c = std::cos(r);
    const float s = std::sin(r);
    // Each corner (x, y) of the square turns to (x * c - y * s, x * s + y * c). With size 8 and
    // rotation 90, h is 4, c is 0 and s is -1, so the bottom left corner goes to (-4, 4) from the
    // centre: positive rotation is clockwise.
    q.bl.vertices.x = -h * c + h * s + at.x;
    q.bl.vertices.y = -h * s - h * c + at.y;
    q.br.vertices.x = h * c + h * s + at.x;
    q.br.vertices.y = h * s - h * c + at.y;
    q.tr.vertices.x = h * c - h * s + at.x;
    q.tr.vertices.y = h * s + h * c + at.y;
    q.tl.vertices.x = -h * c - h * s + at.x;
    q.tl.vertices.y = -h * s + h * c + at.y;
    // The cast truncates, so 0.5 becomes 127. Going through int makes a value above 1 wrap instead
    // of being undefined: 257 becomes 1.
    const mirel2d::Color4B color(static_cast<uint8_t>(static_cast<int>(p.color.r * 255.0f)),
                                 static_cast<uint8_t>(static_cast<int>(p.color.g * 255.0f)),
                                 static_cast<uint8_t>(static_cast<int>(p.color.b * 255.0f)),
                                 static_cast<uint8_t>(static_cast<int>(p.color.a * 255.0f)));
    q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
}

void PlainLoop(benchmark::State& state, mirel2d::ParticleSystem::Mode mode) {
    Emitter emitter(mode, false);
    std::vector<mirel2d::Particle> particles(emitter.system->getParticles(),
                                             emitter.system->getParticles() + kParticles);
    std::vector<mirel2d::V3F_C4B_T2F_Quad> quads(kParticles);
    const mirel2d::Vec2 gravity(0.0f, -10.0f);
    for (auto _ : state) {
        for (int i = 0; i < kParticles; ++i) {
            mirel2d::Particle& p = particles[static_cast<size_t>(i)];
            p.timeToLive -= kDt;
            if (mode == mirel2d::ParticleSystem::Mode::GRAVITY) {
                mirel2d::Vec2 radial;
                if (p.pos.x != 0.0f || p.pos.y != 0.0f) {
                    radial = p.pos.getNormalized();
                }
                mirel2d::Vec2 tangential = mirel2d::Vec2(-radial.y, radial.x) * p.tangentialAccel;
                // At (3, 4) with radial 5 and tangential 3, the pulls are (3, 4) and (-2.4, 1.8);
                // gravity brings the sum to (0.6, -4.2). The speed is updated first, and the new
                // speed moves the particle.
                p.dir = p.dir + (radial * p.radialAccel + tangential + gravity) * kDt;
                p.pos = p.pos + p.dir * kDt;
            } else {
                // std::cos takes radians, so angle and degreesPerSecond both work in radians here.
                // Angle 0 lies at (-radius, 0), left of the centre.
                p.angle += p.degreesPerSecond * kDt;
                p.radius += p.deltaRadius * kDt;
                p.pos = mirel2d::Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
            }
            p.color.r += p.deltaColor.r * kDt;
            p.color.g += p.deltaColor.g * kDt;
            p.color.b += p.deltaColor.b * kDt;
            p.color.a += p.deltaColor.a * kDt;
            // A negative size would swap opposite corners of the square, so it stops at zero.
            p.size = std::max(0.0f, p.size + p.deltaSize * kDt);
            p.rotation += p.deltaRotation * kDt;
            Corners(p, p.pos, quads[static_cast<size_t>(i)]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_GravityPlainLoop(benchmark::State& state) { PlainLoop(state, mirel2d::ParticleSystem::Mode::GRAVITY); }
void BM_RadiusPlainLoop(benchmark::State& state) { PlainLoop(state, mirel2d::ParticleSystem::Mode::RADIUS); }

}  // namespace

// Benchmarks run in the order registered, which prints each mode's three figures together.
BENCHMARK(BM_GravityAlone);
BENCHMARK(BM_GravityBatched);
BENCHMARK(BM_GravityPlainLoop);
BENCHMARK(BM_RadiusAlone);
BENCHMARK(BM_RadiusBatched);
BENCHMARK(BM_RadiusPlainLoop);
BENCHMARK_MAIN();
