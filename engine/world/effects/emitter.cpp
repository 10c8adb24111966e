/*
 * Runs a particle emitter: it works out how many particles are due, spawns them, moves and ages
 * the live ones and sorts them for drawing. InitFromData copies the description and sizes the
 * storage; after that Update drives Emit, which calls the steps in that order. The first liveCount
 * entries of the pointer list are the live particles, and dying or sorting moves only those
 * pointers. When CaptureFrameInputs has run, Update works from the captured clock, state, camera
 * and group values instead of the live ones, and leaves the final state change pending.
 */
#include "engine/world/effects/emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/log_front.h"
#include "engine/world/anim/i_world_ray_query.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/sfx/emitter_data.h"
#include "engine/world/sfx/i_sfx_settings.h"

namespace zubo::world {
namespace {

// Also the starting size of a cycle phase, whose sign tells emitting (positive) from sleeping
// (negative); starting at plain zero would lose the sign.
constexpr float kPhaseEpsilon = 0.0001f;
constexpr float kJitterPeriod = 0.5f;
constexpr float kPreEmitStep = 0.033f;
// How far above and below a newborn particle the ground is looked for.
constexpr float kGroundReach = 2000.0f;
// Any triangle of any group counts as ground.
constexpr uint32_t kGroundColour = 0xFFFFFFFFu;
constexpr uint16_t kGroundMask = 0xFFFF;
constexpr uint16_t kGroundGroup = 0;
constexpr int32_t kGroundFilterInclude = 0;

// A storage size from the description's rate and lives: NaN sizes nothing, the rest is bounded.
int32_t BoundedCapacity(double wanted) {
    // Written as a negated test because NaN fails every comparison and so ends up here. The limit
    // is applied before the cast, since converting a double that does not fit an int32_t is
    // undefined. 12.3 gives 13, and infinity gives the limit.
    if (!(wanted > 0.0))
        return 0;
    return static_cast<int32_t>(std::min(std::ceil(wanted), static_cast<double>(Emitter::kCapacityLimit)));
}

// A zero direction is taken as up.
Vector3 UnitOrUp(Vector3 direction) {
    direction.Normalize();
    return direction.IsZero() ? Vector3{0.0f, 1.0f, 0.0f} : direction;
}

}  // namespace

Emitter::~Emitter() = default;

bool Emitter::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind range is what makes the cast to EmitterData below valid.
    if (data == nullptr || data->GetKind() < SfxBaseData::kParticlePoly ||
        data->GetKind() > SfxBaseData::kParticlePolyTube)
        return false;
    if (!SfxBase::InitFromData(data, flags))
        return false;
    const auto& emitter = static_cast<const EmitterData&>(*data);
    // Stable within the process, which is all the shared path bounds need.
    const auto address = reinterpret_cast<uintptr_t>(data);
    // Folds the upper half of the address into the lower: 0x112345678 becomes 0x12345678 ^ 1 =
    // 0x12345679.
    dataId = static_cast<uint32_t>(address ^ (static_cast<uint64_t>(address) >> 32));
    emissionLifeSpan = emitter.emissionLifeSpan;
    emissionType = emitter.emissionType;
    gravity = emitter.gravity;
    accelForward = UnitOrUp(emitter.accelForward);
    friction = emitter.friction;
    minLifespan = emitter.minSpriteLifespan;
    maxLifespan = emitter.maxSpriteLifespan;
    lifeLimit = maxLifespan;
    planeDir = UnitOrUp(emitter.planeDir);
    origDegree = emitter.origDegree;
    origDegreeRandom = emitter.origDegreeRandom;
    randomOrigRotate = emitter.randomOrigRotate;
    rotationSpeedCurve = emitter.rotDegreeSpeed;
    rotationSpeedRandom = emitter.rotDegreeSpeedRandom;
    rotationSpeedOld = emitter.rotDegreeSpeedOld;
    randomSum = emitter.randomSum;
    randomSumInterval = emitter.randomSumInterval;
    earlierTime = emitter.earlierTime;
    // Such an emitter stops emitting early and lets its particles die out.
    gracefulStop = earlierTime != 0.0f;
    emitAtGround = emitter.emitAtGround;
    inheritVelocity = emitter.isDerive;
    inheritFactor = emitter.deriveValue;
    collisionPlane = emitter.collisionPlane;
    collisionPlaneOffset = emitter.collisionPlaneOffset;
    rebondAttenuation = emitter.rebondAttenuation;
    sortType = emitter.particleSortType;
    spreadCurve = emitter.emissionRadius;
    minSpeedCurve = emitter.minSpriteVelocity;
    maxSpeedCurve = emitter.maxSpriteVelocity;
    rate = emitter.particlesPerSecond;
    emitEven = emitter.emitEven;
    emitUnevenTime = emitter.emitUnevenTime;
    // One interval in the past, so the first burst is due at once: with an interval of 2 the last
    // burst is at -2, and at time 0 two seconds have gone by.
    lastBurstTime = -emitUnevenTime;
    emissionEndTime = emissionLifeSpan;
    emitEvenRandom = emitter.emitEvenRandom;
    emitOnFirstFrame = emitter.emitAtBegin;
    // The cap also bounds the number of steps in Update's pre-emission loop.
    preEmitTime = std::min(emitter.preEmitTime, kPreEmitLimit);
    // Type 1 gives mode 2, type 0 gives mode 1 and the rest give 0. SetEmitterSpeed takes effect
    // in mode 1 only.
    spaceMode = emitter.trackActionType == 1 ? 2 : (emitter.trackActionType == 0 ? 1 : 0);
    sleepMin = emitter.emitSleepMin;
    sleepMax = emitter.emitSleepMax;
    activeMin = emitter.emitActiveMin;
    activeMax = emitter.emitActiveMax;
    // All four bounds must be above the epsilon; a single zero turns cycling off and the emitter
    // emits without pauses.
    cycling =
        sleepMin > kPhaseEpsilon && sleepMax > kPhaseEpsilon && activeMin > kPhaseEpsilon && activeMax > kPhaseEpsilon;
    if (cycling) {
        cyclePhase = emitOnFirstFrame ? kPhaseEpsilon : -kPhaseEpsilon;
        cyclePeriod = emitOnFirstFrame ? Draw(activeMin, activeMax) : Draw(sleepMin, sleepMax);
    }
    if (emissionType == kShapeEmission && emitter.shapePoints.empty()) {
        common::LogError("invalid track shape info");
        return false;
    }
    spreadWidth1 = emitter.emissionHight;
    spreadWidth2 = emitter.refThickerLen;
    shapeInside = emitter.inside;
    shapePoints = emitter.shapePoints;
    shapeJitter = emitter.shapeJitter;
    BuildEmissionBasis(emitter.emissionDirDegree.Evaluate(0.5f));
    spawnFunction = PickShape(emissionType);

    // The span is how long particles can pile up. At 20 per second and a 3 s life that is 60
    // slots, but if a one-shot emitter emits for only 1 s, 20 are enough.
    const float span = emissionLifeSpan < maxLifespan && !loop && !endless ? emissionLifeSpan : maxLifespan;
    const double perSecond = std::max(rate, 0.0f);
    // For bursts the rate is a count per burst: a span of 3 with an interval of 1 and a rate of 20
    // gives (3 + 1) * 20 = 80. An interval of zero under a positive span divides to infinity,
    // which BoundedCapacity turns into the limit.
    AllocStorage(emitEven ? BoundedCapacity(perSecond * span)
                          : BoundedCapacity((span / static_cast<double>(emitUnevenTime) + 1.0) * perSecond));
    return true;
}

void Emitter::ReleaseResources() {
    ClearParticles();
    ReleaseStorage();
    // Each force is told to drop its link before this side drops the list. The loop walks the
    // vector that RemoveForce erases from, so RemoveForce must not be reached from inside it.
    for (ParticleForceBase* force : forces)
        force->ForgetEmitter(this);
    forces.clear();
    SfxBase::ReleaseResources();
}

// Keeps the storage but makes the first burst due again, lets pre-emission run once more and
// restores the emission end that a shutdown may have moved.
void Emitter::Restart() {
    SfxBase::Restart();
    ClearParticles();
    lastJitterTime = 0.0f;
    preEmitted = 0.0f;
    lastBurstTime = -emitUnevenTime;
    emissionEndTime = emissionLifeSpan;
}

// A direct shutdown clears the particles and ends at once. Otherwise only an emitter with a
// graceful stop passes through kShuttingDown, where Update waits for the last particle before
// ending it.
void Emitter::Shutdown(bool directly) {
    if (directly) {
        ClearParticles();
        ChangeState(kShutdown);
        return;
    }
    // A repeated call must not move the emission end time.
    if (state == kShuttingDown)
        return;
    if (!gracefulStop) {
        ChangeState(kShutdown);
        return;
    }
    emissionEndTime = curTime;
    ChangeState(kShuttingDown);
}

void Emitter::SetState(int32_t newState) {
    if (newState == kShuttingDown)
        emissionEndTime = curTime;
    SfxBase::SetState(newState);
}

void Emitter::SetCurTime(float seconds) {
    // Makes a burst due right after the jump.
    lastBurstTime = seconds - emitUnevenTime;
    // Shifts the mark with the clock, so the time since the last jitter is kept: jumping from 4 to
    // 10 turns 3.8 into 9.8, still 0.2 s ago. The old curTime is needed, so this precedes the base
    // call.
    lastJitterTime += seconds - curTime;
    SfxBase::SetCurTime(seconds);
}

// Live particles hold off expiry even when the base class reports it.
bool Emitter::IsExpired() { return liveCount == 0 && SfxBase::IsExpired(); }

void Emitter::DumpInfo(utils::IXmlDoc& parent) {
    if (XmlView element = DumpElement(parent, "Fx", true))
        element->SetAttrInt("", "particle_count", &liveCount);
}

void Emitter::SetEmitterSpeed(const Vector3& speed) {
    if (spaceMode == 1)
        emitterSpeed = speed;
}

// Marks every slot dead in both arrays, so that no stale instance looks alive. The slots and the
// pointer list stay for reuse.
void Emitter::ClearParticles() {
    for (Particle& particle : records)
        particle.lifeFraction = kDeadFraction;
    for (InstanceRecord& record : instances) {
        record.lifeFraction = kDeadFraction;
        record.age = kDeadFraction;
    }
    liveCount = 0;
}

void Emitter::RemoveForce(const ParticleForceBase* force) {
    forces.erase(std::remove(forces.begin(), forces.end(), force), forces.end());
}

// Takes one push per willing force, so that stepping the particles reads only this list and not
// the forces.
void Emitter::TakeForcePushes() {
    pushes.clear();
    for (const ParticleForceBase* force : forces) {
        ForcePush push;
        if (force->MakePush(*this, push))
            pushes.push_back(push);
    }
}

bool Emitter::ProjectToGround(const Vector3& position, Vector3& out) const {
    ISfxSceneServices* services = GetSceneServices();
    IWorldRayQuery* ground = services != nullptr ? services->GetGroundQuery() : nullptr;
    if (ground == nullptr)
        return false;
    // Newborn particles are already in the frame they are kept in.
    const Vector3 from{position.x, position.y + kGroundReach, position.z};
    const Vector3 to{position.x, position.y - kGroundReach, position.z};
    return ground->RayQuery(from, to, kGroundColour, kGroundMask, kGroundGroup, kGroundFilterInclude, out);
}

uint32_t Emitter::GetMemSize() const {
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(Emitter) - sizeof(SfxBase)) +
           static_cast<uint32_t>(records.capacity() * sizeof(Particle) + instances.capacity() * sizeof(InstanceRecord) +
                                 particles.capacity() * sizeof(Particle*));
}

// Record i and instance i are paired for good, while the pointer list may be reordered. Both
// arrays must keep their size afterwards, since growing them would leave these pointers dangling.
void Emitter::AllocStorage(int32_t newCapacity) {
    newCapacity = std::clamp(newCapacity, 0, kCapacityLimit);
    records.assign(static_cast<size_t>(newCapacity), Particle{});
    instances.assign(static_cast<size_t>(newCapacity), InstanceRecord{});
    particles.resize(static_cast<size_t>(newCapacity));
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].instance = &instances[i];
        particles[i] = &records[i];
    }
    capacity = newCapacity;
    liveCount = 0;
}

void Emitter::ReleaseStorage() {
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<Particle>().swap(records);
    std::vector<InstanceRecord>().swap(instances);
    std::vector<Particle*>().swap(particles);
    capacity = 0;
    liveCount = 0;
}

// With neither an own random stream nor a group no number is drawn and the result is min.
// Draw(-30, 30) is then -30, not 0.
float Emitter::Draw(float min, float max) {
    return ownStream || group != nullptr ? GetRandom().GetFloat(min, max) : min;
}

// Captured inputs win even when they hold no entry; the live group is asked only when nothing was
// captured.
const math3d::Transform* Emitter::GetPlacementEntry() const {
    if (frameInputs.valid)
        return frameInputs.hasEntry ? &frameInputs.entry : nullptr;
    return group != nullptr ? group->GetEntry(memberIndex) : nullptr;
}

void Emitter::CaptureFrameInputs() {
    FrameInputs inputs;
    inputs.valid = true;
    inputs.state = state;
    inputs.curTime = curTime;
    inputs.endless = endless;
    if (group != nullptr) {
        if (const math3d::Transform* entry = group->GetEntry(memberIndex)) {
            inputs.hasEntry = true;
            inputs.entry = *entry;
        }
        inputs.groupVelocity = group->velocityOffset;
        inputs.share = GetParticleShare();
    }
    if (referenceNode != nullptr)
        inputs.reference = referenceNode->GetWorldTransform();
    if (ISfxSceneServices* services = GetSceneServices()) {
        math3d::Matrix3 rotation;
        // Both calls must succeed. Otherwise camera sorting is skipped for the frame and the
        // particles keep their order.
        inputs.hasCamera = services->GetCameraPosition(inputs.cameraPosition) && services->GetCameraRotation(rotation);
        inputs.viewDirection = rotation.GetRow(2);
    }
    frameInputs = inputs;
    // Update leaves the pushes alone when inputs are captured, so they have to be taken here.
    TakeForcePushes();
}

// Needs a group; the callers check for one. A percentage of 0.8 with a particle ratio of 0.5 gives
// 0.4, while a group that is particle controlled keeps 0.8.
float Emitter::GetParticleShare() const {
    ISfxSettings& settings = GetSfxSettings();
    float share = group->GetParticlePercent(std::min(renderLevelCap, settings.GetSfxRenderLevel()));
    if (!group->IsParticleControlled())
        share *= std::clamp(settings.GetParticleRatio(), 0.0f, 1.0f);
    return share;
}

void Emitter::InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity, float timeOffset) {
    Vector3 grounded = position;
    // On failure the position is set again, whatever the query left in the output.
    if (emitAtGround && !ProjectToGround(position, grounded))
        grounded = position;
    // Carries the start along the emitter's own motion: at speed (10, 0, 0) an offset of 0.1 s
    // moves it by 1 along x.
    const Vector3 start = grounded + (velocityOffset + emitterSpeed) * timeOffset;
    particle.position = start;
    particle.previousPosition = start;
    particle.velocity = velocity;
    particle.lastMoveDirection = {};
    particle.lifespan = Draw(minLifespan, maxLifespan);
    particle.lifeFraction = 0.0f;
    particle.age = 0.0f;
    particle.rotationSpeed = 0.0f;
    particle.accumulatedRotation = 0.0f;
    particle.baseRotationSpeed = Draw(-rotationSpeedRandom, rotationSpeedRandom);
    // In this mode the drawn value is spread over the life: 90 with a lifespan of 2 turns at 45
    // per second.
    if (rotationSpeedOld && particle.lifespan > 0.0f)
        particle.baseRotationSpeed /= particle.lifespan;
    // The instance is reset along with the record, since the slot may still carry a dead
    // particle's values.
    if (InstanceRecord* record = particle.instance) {
        record->position = start;
        record->lifeFraction = 0.0f;
        record->age = 0.0f;
    }
}

// Fixes the time and the speed range first, because emission reads them. Pre-emission runs next,
// then the normal step, and the check for the end comes after it because that step may remove the
// last particle.
void Emitter::Update(float dt) {
    time = frameInputs.valid ? frameInputs.curTime : curTime;
    minSpeed = minSpeedCurve.Evaluate(time);
    maxSpeed = maxSpeedCurve.Evaluate(time);
    const int32_t now = frameInputs.valid ? frameInputs.state : state;
    if (!frameInputs.valid)
        TakeForcePushes();
    if (preEmitTime > preEmitted && now == kActive && dt > 0.0f) {
        // At most 3 s in steps of at least 0.033 s: the loop is bounded.
        const float step = std::max(dt, kPreEmitStep);
        // With 0.1 s wanted and a dt of 0.016 the step is 0.033, and the total passes 0.1 after
        // four rounds. The total then stays above the goal, so this does not run again until
        // Restart. The emitter's time stands still during the loop.
        do {
            Emit(step);
            preEmitted += step;
        } while (preEmitTime >= preEmitted);
    }
    Emit(dt);
    particlesAtUpdate = liveCount;
    if (now == kShuttingDown && time > emissionEndTime && liveCount == 0) {
        // With captured inputs the state is left untouched and the finish is only flagged.
        if (frameInputs.valid)
            finishPending = true;
        else
            ChangeState(kShutdown);
    }
    UpdateBoundingBox();
}

// Returns how many particles even emission owes for this step, after renewing the rate jitter and
// applying the early stop and the sleep cycle.
int32_t Emitter::EmitCycleCount(float dt) {
    if (emitEvenRandom > kPhaseEpsilon && time - lastJitterTime >= kJitterPeriod &&
        (time - lastJitterTime) * rate >= 1.0f) {
        float j = Draw(-0.5f, 0.5f);
        // Pushes the draw away from zero, into -1 to -0.5 or 0.5 to 1. With a randomness of 0.2, a
        // rate of 100 and a draw of 0.3, the jitter is 0.2 * 0.8 * 100 = 16.
        j = j >= 0.0f ? j + 0.5f : j - 0.5f;
        rateJitter = emitEvenRandom * j * rate;
        lastJitterTime = time;
    }
    // With a lifespan of 10 and an earlier time of 2, emission ends at 8.
    if (gracefulStop && time >= lifeSpan - earlierTime)
        return 0;
    if (!cycling)
        return GetEmitCount(dt, GetSpritePercent());
    // Asleep, the phase runs further below zero until its size passes the period. The step that
    // wakes the emitter still emits nothing.
    if (cyclePhase < 0.0f) {
        cyclePhase -= dt;
        if (-cyclePhase > cyclePeriod) {
            cyclePhase = kPhaseEpsilon;
            cyclePeriod = Draw(activeMin, activeMax);
        }
        return 0;
    }
    // Counted before the phase advances, so the step that ends the active stretch still emits.
    const int32_t count = GetEmitCount(dt, GetSpritePercent());
    cyclePhase += dt;
    if (cyclePhase > cyclePeriod) {
        cyclePhase = -kPhaseEpsilon;
        cyclePeriod = Draw(sleepMin, sleepMax);
    }
    return count;
}

void Emitter::Emit(float dt) {
    int32_t count = 0;
    const int32_t now = frameInputs.valid ? frameInputs.state : state;
    const bool lasting = frameInputs.valid ? frameInputs.endless : endless;
    if (now == kActive && (lasting || time <= emissionLifeSpan)) {
        if (!emitEven) {
            if (time - lastBurstTime >= emitUnevenTime) {
                count = GetFreeRoom() > 0 ? static_cast<int32_t>(std::clamp(rate, 0.0f, float(kCapacityLimit))) : 0;
                // Moved even when there was no room, so a missed burst is not made up but waits a
                // full interval.
                lastBurstTime = time;
            }
        } else {
            count = EmitCycleCount(dt);
        }
    }
    if (count > 0 && group != nullptr)
        count = group->ThinParticleRequest(count, frameInputs.valid ? frameInputs.share : GetParticleShare());
    // The room is measured before the step below removes dead particles, so their slots are free
    // only from the next call on.
    EmitParticles(std::min(count, GetFreeRoom()), dt);
    StepParticles(dt);
    SortParticles();
}

// The caller has made sure that dt is not zero, which the step count divides by, and that the
// particle outlives this step.
void Emitter::StepParticle(Particle& particle, float dt, float damping) {
    const float ageBefore = particle.age;
    float curve = rotationSpeedCurve.Evaluate(ageBefore);
    if (rotationSpeedOld && particle.lifespan > 0.0f)
        curve /= particle.lifespan;
    particle.rotationSpeed = particle.baseRotationSpeed + curve;
    particle.accumulatedRotation += particle.rotationSpeed * dt;
    particle.age += dt;
    particle.lifeFraction = particle.age / particle.lifespan;
    if (particle.lifeFraction > 1.0f) {
        particle.lifeFraction = 1.0f;
        particle.age = particle.lifespan;
    }
    particle.previousPosition = particle.position;
    // Age over dt approximates the number of steps lived. An interval of 2 changes the course on
    // steps 1, 4, 7 and so on. Zero means every step and needs its own test, because a remainder
    // by 1 is never 1.
    const auto steps = static_cast<int64_t>(particle.age / dt);
    if (!randomSum.IsZero() && (randomSumInterval == 0 || steps % (int64_t{randomSumInterval} + 1) == 1)) {
        const float speed = particle.velocity.Length();
        Vector3 wander = particle.velocity;
        wander.x += Draw(-std::fabs(randomSum.x), std::fabs(randomSum.x));
        wander.y += Draw(-std::fabs(randomSum.y), std::fabs(randomSum.y));
        wander.z += Draw(-std::fabs(randomSum.z), std::fabs(randomSum.z));
        if (!wander.IsZero()) {
            // Only the direction wanders; the speed from before is put back. A particle at rest
            // therefore stays at rest.
            wander.Normalize();
            particle.velocity = wander * speed;
        }
    }
    // Moves with the velocity from before this step's friction, gravity and pushes, which count
    // from the next move on.
    particle.position += particle.velocity * dt;
    particle.velocity *= damping;
    particle.velocity += accelForward * (gravity.Evaluate(particle.age) * dt);
    if (collisionPlane == 1 && particle.position.y < collisionPlaneOffset) {
        // Mirrors the overshoot, weakened. With the plane at 0 and a factor of 0.5, a height of -2
        // becomes 1 and a velocity of (4, -6, 0) becomes (2, 3, 0).
        particle.position.y = collisionPlaneOffset + (collisionPlaneOffset - particle.position.y) * rebondAttenuation;
        particle.velocity *= rebondAttenuation;
        particle.velocity.y = -particle.velocity.y;
    }
    for (const ForcePush& push : pushes)
        particle.velocity += push.VelocityChange(particle.position);
}

void Emitter::StepParticles(float dt) {
    if (dt == 0.0f)
        return;
    // Held at zero because strong friction would otherwise turn the velocity round: friction 20
    // with a dt of 0.1 gives 1 - 2 = -1.
    const float damping = std::max(0.0f, 1.0f - friction * dt);
    for (int32_t i = 0; i < liveCount;) {
        Particle& particle = *particles[static_cast<size_t>(i)];
        // A particle whose life would end within this step dies without moving: age 0.95 plus 0.1
        // passes a lifespan of 1.
        bool alive = particle.age + dt < particle.lifespan;
        if (alive)
            StepParticle(particle, dt, damping);
        else {
            particle.lifeFraction = kDeadFraction;
            OnParticleDead(particle);
        }
        // Written for dead particles too, so that the instance receives the dead mark.
        if (InstanceRecord* record = particle.instance) {
            record->position = particle.position;
            record->lifeFraction = particle.lifeFraction;
            record->age = particle.age;
        }
        if (alive) {
            ++i;
            continue;
        }
        // The last live particle takes the dead one's place and is examined next.
        --liveCount;
        // A swap, not an overwrite, keeps the dead record in the free tail for reuse. If slot 1 of
        // 5 dies, slots 1 and 4 trade places and 4 remain live.
        std::swap(particles[static_cast<size_t>(i)], particles[static_cast<size_t>(liveCount)]);
    }
}

void Emitter::SortParticles() {
    // Only types 1 and 4 use the camera, so the others sort without asking for one.
    if (sortType != 1 && sortType != 4) {
        SortParticles({}, {});
        return;
    }
    if (frameInputs.valid) {
        if (frameInputs.hasCamera)
            SortParticles(frameInputs.cameraPosition, frameInputs.viewDirection);
        return;
    }
    ISfxSceneServices* services = GetSceneServices();
    Vector3 position;
    math3d::Matrix3 rotation;
    if (services == nullptr || !services->GetCameraPosition(position) || !services->GetCameraRotation(rotation))
        return;
    SortParticles(position, rotation.GetRow(2));
}

void Emitter::SortParticles(const Vector3& cameraPosition, const Vector3& viewDirection) {
    if (sortType < 1 || sortType > 4 || liveCount < 2)
        return;
    // The keys sort beside their particles, so that the sort reads no particle record.
    sortScratch.clear();
    for (int32_t i = 0; i < liveCount; ++i) {
        Particle& particle = *particles[static_cast<size_t>(i)];
        const Vector3 offset = particle.position - cameraPosition;
        // Type 1 sorts by distance and type 4 by depth along the view, both farthest first. By
        // age, type 2 puts the youngest first and type 3 the oldest.
        particle.sortKey = sortType == 1 ? offset.Length() : (sortType == 4 ? offset.Dot(viewDirection) : particle.age);
        sortScratch.emplace_back(particle.sortKey, &particle);
    }
    // Stable, so that equal keys keep their order from frame to frame.
    using Keyed = std::pair<float, Particle*>;
    if (sortType == 2)
        std::stable_sort(sortScratch.begin(), sortScratch.end(),
                         [](const Keyed& a, const Keyed& b) { return a.first < b.first; });
    else
        std::stable_sort(sortScratch.begin(), sortScratch.end(),
                         [](const Keyed& a, const Keyed& b) { return a.first > b.first; });
    // Only the pointers move; the records and their instances stay in their slots.
    for (size_t i = 0; i < sortScratch.size(); ++i)
        particles[i] = sortScratch[i].second;
}

Emitter::SpawnSample Emitter::MakeSpawnSample(float at, const void* tag) {
    SpawnSample sample;
    // Without a spawn function the sample keeps its default position and velocity, and the offset
    // below is still added.
    if (spawnFunction != nullptr)
        spawnFunction(*this, sample.position, sample.velocity, at);
    sample.velocity += velocityOffset;
    sample.tag = tag;
    // Recording stops quietly at the limit, while the sample itself is still returned.
    if (static_cast<int64_t>(recordedSamples.size()) < recordedCapacity)
        recordedSamples.push_back(sample);
    return sample;
}

}  // namespace zubo::world
