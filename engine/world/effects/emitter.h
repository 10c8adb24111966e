#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/random.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector2.h"
#include "engine/math3d/vector3.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/particle_force.h"
#include "engine/world/effects/sfx_base.h"

namespace zubo::world {

class EmitterData;
class EmitterPathBounds;
class ISkeletalBones;
class ISpaceNode;

// A particle emitter: an effect that turns each frame's time into particles taken from its
// preallocated storage, then ages, moves and sorts them. The kinds that draw particles derive from it.
// Main thread, or the effect's own update task (which touches only this emitter's particles).
inline constexpr float kEmitterPi = 3.14159265358979f;

// Rodrigues' rotation of v about the unit axis.
Vector3 RotateAboutAxis(const Vector3& v, const Vector3& axis, float radians);

class Emitter : public SfxBase {
public:
    // What the GPU kind uploads for each slot of the storage, in storage order.
    struct InstanceRecord {
        Vector3 position;
        float spriteStartMs = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        // 100 in slots that never held a particle and once the particle died.
        float lifeFraction = kDeadFraction;
        float age = 0.0f;
        float rotation = 0.0f;
        float rotationSpeed = 0.0f;
        uint32_t unused[2] = {};
    };
    struct Particle {
        float lifespan = 0.0f;
        float initialRotation = 0.0f;
        float rotationSpeed = 0.0f;
        float baseRotationSpeed = 0.0f;
        float accumulatedRotation = 0.0f;
        float age = 0.0f;
        float lifeFraction = kDeadFraction;
        Vector3 position;
        Vector3 previousPosition;
        Vector3 velocity;
        Vector3 lastMoveDirection;
        // Camera distance or view depth, by the sort type.
        float sortKey = 0.0f;
        // 1 when the particle's start came from the spawn function, 0 when from a recorded sample.
        uint8_t freshSample = 0;
        InstanceRecord* instance = nullptr;
        float size = 0.0f;
        Vector3 scale{1.0f, 1.0f, 1.0f};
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
    static constexpr int32_t kShapeEmission = 9;
    static constexpr float kDeadFraction = 100.0f;
    // A description cannot size the storage beyond this many particles.
    static constexpr int32_t kCapacityLimit = 65536;
    static constexpr float kPreEmitLimit = 3.0f;

    explicit Emitter(int32_t kind = 0) : SfxBase(kind) {}
    ~Emitter() override;

    // The effect-base initialisation, then the emitter settings of the description; false when the
    // description is not an emitter's or its shape cannot emit.
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void ReleaseResources() override;
    uint32_t GetMemSize() const override;
    // The base's, then an empty pool and the birth counters from the start.
    void Restart() override;
    // Directly: every particle gone at once. Otherwise an emitter with "EarlierTime" stops emitting
    // and ends once its particles have died; one without ends now.
    void Shutdown(bool directly) override;
    // Shutting down ends the emission now.
    void SetState(int32_t newState) override;
    void SetCurTime(float seconds) override;
    // The base's test, and no particle alive.
    bool IsExpired() override;
    // The base's element with "particle_count".
    void DumpInfo(utils::IXmlDoc& parent) override;
    void SetSpritePercent(float percent) override { spritePercent = percent; }
    float GetSpritePercent() const override { return spritePercent; }
    // Kept only while the emitter emits in the world placement of its node.
    void SetEmitterSpeed(const Vector3& speed) override;
    int32_t GetParticleCount() const override { return particlesAtUpdate; }
    int32_t GetParticleMax() const override { return capacity; }
    // Every record reads as dead and nothing is alive.
    void ClearParticles();
    // The forces that push this emitter's particles; a force leaves the list when it goes.
    void AddForce(ParticleForceBase* force) { forces.push_back(force); }
    void RemoveForce(const ParticleForceBase* force);
    size_t GetForceCount() const { return forces.size(); }
    // The pushes the steps apply, as the last update took them.
    std::vector<ForcePush>& GetForcePushes() { return pushes; }
    bool EmitsInLocalSpace() const { return spaceMode == 2; }
    // The point straight below or above the position on the scene's ground, in the emission frame;
    // false without a scene, its ground query or a hit.
    bool ProjectToGround(const Vector3& position, Vector3& out) const;

    // The effect data id the emitter was made from.
    virtual uint32_t GetDataId() const { return dataId; }
    // How far a particle's drawing reaches beyond its position; 0 for plain emitters.
    virtual float GetParticleExtent() const { return 0.0f; }
    // Plain emitters keep no path bounds.
    virtual void SetPathBounds(EmitterPathBounds* bounds) {}
    // The skinned model the emitter is bound to, or null.
    virtual ISkeletalBones* GetBoundModel() { return nullptr; }
    // Fills a newborn particle; kinds run this first in their own.
    virtual void InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity, float timeOffset);
    // A particle has just died.
    virtual void OnParticleDead(Particle&) {}
    // After each emitter update.
    virtual void UpdateBoundingBox() {}

    // What an update on a worker thread reads in place of the group, the nodes and the scene, taken
    // on the main thread before the update is handed over.
    struct FrameInputs {
        bool valid = false;
        int32_t state = kInactive;
        // The main thread may restart or shut the effect down while the update runs.
        float curTime = 0.0f;
        bool endless = false;
        bool hasEntry = false;
        math3d::Transform entry;
        math3d::Transform reference;
        Vector3 groupVelocity;
        float share = 1.0f;
        bool hasCamera = false;
        Vector3 cameraPosition;
        Vector3 viewDirection;
    };
    void CaptureFrameInputs();
    // Each linked force's push of this frame; main thread.
    void TakeForcePushes();
    // The emitter's own stream once it updates on worker threads, else its group's.
    math3d::Random& GetRandom() { return ownStream || group == nullptr ? ownRandom : group->random; }
    // The group entry the emitter is placed by; null outside a group's links.
    const math3d::Transform* GetPlacementEntry() const;

    // Capacity particle and instance records, the pointer array over them; nothing alive.
    void AllocStorage(int32_t newCapacity);
    void ReleaseStorage();
    // The frame's emission, steps and sort over dt = current time - previous time.
    using SfxBase::Update;
    void Update(float dt);
    // Births of the frame, then the steps and the sort.
    void Emit(float dt);
    void StepParticles(float dt);
    // By the sort type; the camera is the scene's active one (types 1 and 4 need it).
    void SortParticles();
    void SortParticles(const Vector3& cameraPosition, const Vector3& viewDirection);

    // The spawn function's sample at the time with the velocity offset added; recorded with the tag
    // while fewer than recordedCapacity samples are recorded.
    SpawnSample MakeSpawnSample(float at, const void* tag);

    // The emission steps are defined with the scene (engine/world/effects/emitter_emission.cpp), whose nodes
    // and models they read.

    // The number of particles to emit this frame; never more than the pool has room for.
    int32_t GetEmitCount(float dt, float multiplier);
    // Creates up to count particles, spread over dt.
    void EmitParticles(int32_t count, float dt);
    // Creates count particles between bones of the model and their parents.
    void EmitFromBones(int32_t count, ISkeletalBones& model, float dt);
    // The spawn function of emission type 8: a box that rains straight down.
    static void RainBoxShape(Emitter& emitter, Vector3& position, Vector3& velocity, float at);
    // The spawn function of an emission type 0 to 10; null above them.
    static SpawnFunction PickShape(int32_t type);
    // The emission frame across the plane direction: U turned by the direction angle, V = D x U.
    void BuildEmissionBasis(float angleDegrees);
    // The particles the pool can still hand out.
    int32_t GetFreeRoom() const;

    uint32_t dataId = 0;
    // T: the emitter's running time in seconds.
    float time = 0.0f;
    // Particles per second with its jitter, the fraction of a particle carried to the next frame,
    // and whether the first frame emits at least one.
    float rate = 0.0f;
    float rateJitter = 0.0f;
    float emitRemainder = 0.0f;
    bool emitOnFirstFrame = false;
    // The pool: capacity particles, the first liveCount of them alive. A pool that holds fewer
    // particles than its capacity says has room for those it holds only.
    std::vector<Particle*> particles;
    int32_t liveCount = 0;
    int32_t capacity = 0;
    std::vector<Particle> records;
    std::vector<InstanceRecord> instances;
    // Spawn samples kept for reuse once recordedCapacity of them are recorded.
    std::vector<SpawnSample> recordedSamples;
    int32_t recordedCapacity = 0;
    int32_t emissionType = 0;
    SpawnFunction spawnFunction = nullptr;
    Vector3 velocityOffset;
    // Set by the scripts; newborn particles move by it over their time offset.
    Vector3 emitterSpeed;
    float spritePercent = 1.0f;
    bool emitAtGround = false;
    // Births stop past it: the emission life span, or when the emitter started shutting down.
    float emissionEndTime = 0.0f;
    // The living particles when the last update ended.
    int32_t particlesAtUpdate = 0;
    bool inheritVelocity = false;
    float inheritFactor = 0.0f;
    // 0 placed by the group entry and the reference node, 1 by the group entry, 2 in world space.
    int32_t spaceMode = 0;
    Matrix worldMatrix;
    // The world matrix's translation, rotation and scale.
    math3d::Transform worldParts;
    Matrix scratchMatrix;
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

    // The settings of the description.
    float emissionLifeSpan = 0.0f;
    float minLifespan = 1.0f;
    float maxLifespan = 1.0f;
    Vector3 accelForward{0.0f, 1.0f, 0.0f};
    math3d::Curve gravity;
    math3d::Curve minSpeedCurve;
    math3d::Curve maxSpeedCurve;
    float friction = 0.0f;
    Vector3 planeDir{0.0f, 1.0f, 0.0f};
    float origDegree = 0.0f;
    float origDegreeRandom = 0.0f;
    bool randomOrigRotate = false;
    math3d::Curve rotationSpeedCurve;
    float rotationSpeedRandom = 0.0f;
    bool rotationSpeedOld = false;
    Vector3 randomSum;
    uint32_t randomSumInterval = 0;
    float earlierTime = 0.0f;
    int32_t collisionPlane = 0;
    float collisionPlaneOffset = 0.0f;
    float rebondAttenuation = 0.5f;
    int32_t sortType = 0;
    bool emitEven = true;
    float emitUnevenTime = 1.0f;
    float emitEvenRandom = 0.0f;
    float preEmitTime = 0.0f;
    // The shapes: the radius is the spread curve, the height and thickness the two spread widths.
    bool shapeInside = true;
    Vector3 axisU{1.0f, 0.0f, 0.0f};
    Vector3 axisV{0.0f, 0.0f, 1.0f};
    std::vector<Vector2> shapePoints;
    Vector2 shapeJitter{0.0f, 0.0f};
    FrameInputs frameInputs;
    math3d::Random ownRandom;
    bool ownStream = false;
    // The emitter finished on a worker thread; the main thread changes its state after the wait.
    bool finishPending = false;
    // The emitter's scale vector, which newborn particles take.
    Vector3 particleScale{1.0f, 1.0f, 1.0f};

protected:
    // The group's particle percent at the render level, times the world's particle ratio unless the
    // group's description controls its particles.
    float GetParticleShare() const;
    // The next uniform draw of the group's stream, or min without a group.
    float Draw(float min, float max);

private:
    int32_t EmitCycleCount(float dt);
    void StepParticle(Particle& particle, float dt, float damping);

    float lastBurstTime = -1.0f;
    std::vector<ParticleForceBase*> forces;
    std::vector<ForcePush> pushes;
    // Kept from sort to sort: no allocation once it has grown.
    std::vector<std::pair<float, Particle*>> sortScratch;
    float lastJitterTime = 0.0f;
    float preEmitted = 0.0f;
    // Sleep and active phases: the period is negative while cycling is off.
    float cyclePhase = 0.0f;
    float cyclePeriod = -1.0f;
    float sleepMin = -1.0f;
    float sleepMax = -1.0f;
    float activeMin = -1.0f;
    float activeMax = -1.0f;
    bool cycling = false;
};

}  // namespace zubo::world
