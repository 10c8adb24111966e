#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector3.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

class EmitterPathBounds;
class FxGroup;
class ISkeletalBones;
class ISpaceNode;

// A particle emitter: turns each frame's time into particles taken from its preallocated pool by
// index. Its group owns it; the pool's records are the emitter's. Main thread (the effect update).
class Emitter {
public:
    struct Particle {
        // 1 when the particle's start came from the spawn function, 0 when from a recorded sample.
        uint8_t freshSample = 0;
    };
    struct SpawnSample {
        Vector3 velocity;
        Vector3 position;
        const void* tag = nullptr;
    };
    // The spawn function of the emission type: a position and a velocity for a time.
    using SpawnFunction = void (*)(Emitter& emitter, Vector3& position, Vector3& velocity, float time);

    static constexpr int32_t kBoneEmission = 7;
    static constexpr int32_t kRainBoxEmission = 8;

    virtual ~Emitter() = default;

    // The effect data id the emitter was made from.
    virtual uint32_t GetDataId() const { return dataId; }
    // How far a particle's drawing reaches beyond its position; 0 for plain emitters.
    virtual float GetParticleExtent() const { return 0.0f; }
    // Plain emitters keep no path bounds.
    virtual void SetPathBounds(EmitterPathBounds* bounds) {}
    // The skinned model the emitter is bound to, or null.
    virtual ISkeletalBones* GetBoundModel() { return nullptr; }
    // Fills a newborn particle.
    virtual void InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity,
                              float timeOffset) = 0;

    // The spawn function's sample at the time with the velocity offset added; recorded with the tag
    // while fewer than recordedCapacity samples are recorded.
    SpawnSample MakeSpawnSample(float at, const void* tag);

    // The emission steps are defined with the scene (engine/world/emitter_emission.cpp), whose nodes
    // and models they read.

    // The number of particles to emit this frame; never more than the pool has room for.
    int32_t GetEmitCount(float dt, float multiplier);
    // Creates up to count particles, spread over dt.
    void EmitParticles(int32_t count, float dt);
    // Creates count particles between bones of the model and their parents.
    void EmitFromBones(int32_t count, ISkeletalBones& model, float dt);
    // The spawn function of emission type 8: a box that rains straight down.
    static void RainBoxShape(Emitter& emitter, Vector3& position, Vector3& velocity, float at);
    // The particles the pool can still hand out.
    int32_t GetFreeRoom() const;

    uint32_t dataId = 0;
    // T: the emitter's running time in seconds.
    float time = 0.0f;
    // Particles per second, the fraction of a particle carried to the next frame, and whether the
    // first frame emits at least one.
    float rate = 0.0f;
    float emitRemainder = 0.0f;
    bool emitOnFirstFrame = false;
    // The pool: capacity particles, the first liveCount of them alive. A pool that holds fewer
    // particles than its capacity says has room for those it holds only.
    std::vector<Particle*> particles;
    int32_t liveCount = 0;
    int32_t capacity = 0;
    // Spawn samples kept for reuse once recordedCapacity of them are recorded.
    std::vector<SpawnSample> recordedSamples;
    int32_t recordedCapacity = 0;
    int32_t emissionType = 0;
    SpawnFunction spawnFunction = nullptr;
    Vector3 velocityOffset;
    bool inheritVelocity = false;
    float inheritFactor = 0.0f;
    // 0 placed by the group entry and the reference node, 1 by the group entry, 2 in world space.
    int32_t spaceMode = 0;
    Matrix worldMatrix;
    // The world matrix's translation, rotation and scale.
    math3d::Transform worldParts;
    Matrix scratchMatrix;
    FxGroup* group = nullptr;
    int32_t groupIndex = 0;
    ISpaceNode* referenceNode = nullptr;
    // L: the particles' life limit in seconds.
    float lifeLimit = 1.0f;
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
    math3d::Curve spreadCurve;
    float spreadWidth1 = 0.0f;
    float spreadWidth2 = 0.0f;
    std::vector<int16_t> selectedBones;
    // A: with L, how densely the spawn function is sampled for the path bounds.
    float pathSampleRate = 0.0f;
    // P: the period the path bounds sample.
    float samplingPeriod = 1.0f;
    Vector3 acceleration;
    math3d::Curve accelerationCurve;
};

}  // namespace zubo::world
