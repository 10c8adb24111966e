// The emitter's per-frame emission: how many particles, where they start and how fast.
#include <algorithm>
#include <cstdint>

#include "engine/utils/elapsed_time.h"
#include "engine/world/space/i_skeletal_bones.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/emitter.h"
#include "engine/world/effects/fx_group.h"

namespace zubo::world {
namespace {

constexpr float kInheritThreshold = 0.0001f;
// The largest float below 2^31: counts at or above it take the pool's free room.
constexpr float kCountLimit = 2147483520.0f;
// An inconsistent model (no bone with a parent among those drawn) must not hold the frame forever.
constexpr int32_t kBoneDrawsPerParticle = 4096;

// Each component uniform in [-1, 1), then normalised: drawn from a cube, not from the sphere.
Vector3 RandomDirection(math3d::Random& random) {
    // The three draws stand in separate statements so that x, y and z take them from the stream in
    // a fixed order; as call arguments their order would be unspecified.
    Vector3 direction;
    direction.x = random.GetFloat(-1.0f, 1.0f);
    direction.y = random.GetFloat(-1.0f, 1.0f);
    direction.z = random.GetFloat(-1.0f, 1.0f);
    direction.Normalize();
    return direction;
}

Vector3 BoneTranslation(ISkeletalBones& model, int16_t bone) {
    Matrix matrix;
    model.GetBoneMatrix(bone, matrix, ISkeletalBones::kWorldSpace);
    return matrix.GetTranslation();
}

}  // namespace

// Room is counted against the smaller of the capacity and the pointers really held: capacity 100,
// 80 pointers and 70 alive give 10. A live count above that gives 0, not a negative number.
int32_t Emitter::GetFreeRoom() const {
    const int64_t held = std::min<int64_t>(capacity, static_cast<int64_t>(particles.size()));
    return static_cast<int32_t>(std::max<int64_t>(held - liveCount, 0));
}

int32_t Emitter::GetEmitCount(float dt, float multiplier) {
    const int32_t freeRoom = GetFreeRoom();
    if (freeRoom <= 0)
        return 0;
    // The whole part is emitted now and the fraction is carried in emitRemainder. With dt 0.25,
    // multiplier 1 and rate 10, each frame wants 2.5: the first gives 2 and keeps 0.5, the second
    // gives 2 plus the 1 that the remainder has reached.
    float wanted = dt * multiplier * rate;
    // The running time lies within (0, dt] only while it is no longer than the current step, so a
    // slow emitter still shows one particle at its start. A wanted amount of 1 or more is left
    // alone.
    if (time > 0.0f && time <= dt && wanted < 1.0f && emitOnFirstFrame)
        wanted = 1.0f;
    // Written so that NaN fails the test: no rate gives a count that the conversion cannot hold.
    if (!(wanted >= 0.0f))
        return 0;
    if (wanted >= kCountLimit)
        return freeRoom;
    int32_t count = static_cast<int32_t>(wanted);
    emitRemainder += wanted - static_cast<float>(count);
    if (emitRemainder >= 1.0f) {
        const int32_t whole = static_cast<int32_t>(emitRemainder);
        count += whole;
        emitRemainder -= static_cast<float>(whole);
    }
    return count;
}

void Emitter::EmitParticles(int32_t count, float dt) {
    // The generator is the group's: an emitter outside a group does not emit.
    if (count <= 0 || group == nullptr)
        return;
    // The placement is settled before any birth, because samples are moved through worldMatrix
    // below. worldParts is set along with it and must describe the same placement. When modes 0
    // and 1 find nothing to be placed by, both keep their previous values.
    const math3d::Transform* entry = GetPlacementEntry();
    switch (spaceMode) {
        case 1:
            if (entry != nullptr) {
                worldParts = *entry;
                worldMatrix = entry->ToMatrix();
            }
            break;
        case 2:
            worldMatrix.SetIdentity();
            worldParts = math3d::Transform();
            break;
        case 0:
            if (entry != nullptr || referenceNode != nullptr) {
                math3d::Transform placement = entry != nullptr ? *entry : math3d::Transform();
                // A valid snapshot replaces the live node, so an update on a worker thread does
                // not read a transform that the main thread may be changing.
                if (referenceNode != nullptr)
                    placement *= frameInputs.valid ? frameInputs.reference : referenceNode->GetWorldTransform();
                worldMatrix = placement.ToMatrix();
                worldParts.FromMatrix(worldMatrix);
            }
            break;
        default:
            break;
    }

    Vector3 offset =
        !inheritVelocity ? Vector3{} : (frameInputs.valid ? frameInputs.groupVelocity : group->velocityOffset);
    if (!offset.IsZero() && inheritFactor > kInheritThreshold) {
        // Samples, with this offset already added, are later turned by worldMatrix. Taking the
        // offset through the inverse first makes the two turns cancel, so the group's motion keeps
        // its world direction. The inverse is made in scratchMatrix to leave worldMatrix intact.
        scratchMatrix = worldMatrix;
        // A degenerate placement has no frame to express the velocity in: it is taken as it is.
        if (scratchMatrix.Inverse())
            offset = offset.TransformNormal(scratchMatrix);
        offset *= inheritFactor;
    }
    velocityOffset = offset;
    // After a long frame no newborn gets a time offset beyond the life limit: with a limit of 1, a
    // dt of 3 spreads the births over 1 second.
    dt = std::min(dt, lifeLimit);

    if (emissionType == kBoneEmission) {
        // More bones than root bones means that at least one bone should have a parent to emit
        // towards. Without such a model, bone emission falls through to the burst from the
        // placement's origin below.
        if (ISkeletalBones* model = GetBoundModel();
            model != nullptr && model->GetBoneCount() > model->GetRootBoneCount()) {
            EmitFromBones(count, *model, dt);
            return;
        }
    }
    // Cutting the count to the free room keeps every particles[liveCount++] below inside the pool.
    // It must come before step is computed, so that the particles really made fill the whole of
    // dt.
    count = std::min(count, GetFreeRoom());
    if (count <= 0)
        return;
    // Time offsets run from one step up to dt: 4 particles over 0.2 seconds get 0.05, 0.1, 0.15
    // and 0.2.
    const float step = (1.0f / static_cast<float>(count)) * dt;
    math3d::Random& random = GetRandom();
    if (emissionType == kBoneEmission) {
        const Vector3 origin = worldMatrix.GetTranslation();
        for (int32_t i = 1; i <= count; ++i) {
            const Vector3 direction = RandomDirection(random);
            const float speed = random.GetFloat(minSpeed, maxSpeed);
            Particle& particle = *particles[static_cast<size_t>(liveCount++)];
            particle.freshSample = 1;
            InitParticle(particle, origin, direction * speed, static_cast<float>(i) * step);
        }
        return;
    }
    for (int32_t i = 1; i <= count; ++i) {
        // The slot at liveCount is the first one not alive, so raising the count is what brings
        // the particle into the living range.
        Particle& particle = *particles[static_cast<size_t>(liveCount++)];
        SpawnSample sample;
        // Once the record is full the spawn function is no longer called. The millisecond clock
        // picks the sample, for example 5003 with 100 samples picks index 3, so births within one
        // millisecond share a start.
        if (recordedCapacity > 0 && static_cast<int64_t>(recordedSamples.size()) == recordedCapacity) {
            const auto clock = static_cast<uint32_t>(static_cast<int64_t>(common::GetElapsedTimeMs()));
            sample = recordedSamples[clock % recordedSamples.size()];
            particle.freshSample = 0;
        } else {
            sample = MakeSpawnSample(time, &particle);
            particle.freshSample = 1;
        }
        // Samples are in the emission frame. The position takes the full placement, while the
        // velocity is a direction and must not pick up its translation.
        InitParticle(particle, sample.position.TransformAffine(worldMatrix),
                     sample.velocity.TransformNormal(worldMatrix), static_cast<float>(i) * step);
    }
}

void Emitter::EmitFromBones(int32_t count, ISkeletalBones& model, float dt) {
    if (group == nullptr)
        return;
    const float spread = spreadCurve.Evaluate(time);
    Matrix toWorld;
    if (spaceMode == 2) {
        if (const math3d::Transform* entry = GetPlacementEntry()) {
            toWorld = entry->ToMatrix();
            if (!toWorld.Inverse())
                toWorld.SetIdentity();
        }
    } else if (spaceMode == 0 && referenceNode != nullptr) {
        toWorld = referenceNode->GetWorldMatrix();
    }
    const int32_t boneCount = model.GetBoneCount();
    const auto selected = static_cast<uint32_t>(selectedBones.size());
    count = std::min(count, GetFreeRoom());
    if (count <= 0)
        return;
    const float step = (1.0f / static_cast<float>(count)) * dt;
    math3d::Random& random = GetRandom();
    int32_t made = 0;
    // The limit counts draws, not particles, since a draw that hits a parentless bone may yield
    // nothing: 3 particles allow 12288 draws. Fewer than count may therefore be made.
    for (int64_t draws = 0; made < count && draws < static_cast<int64_t>(count) * kBoneDrawsPerParticle; ++draws) {
        int16_t bone = 0;
        if (selected > 0) {
            bone = selectedBones[random.GetInt(0, selected)];
            // An index in the selection that the model does not have falls back to its first root
            // bone instead of reaching the bone queries.
            if (bone < 0 || bone >= boneCount)
                bone = model.GetRootBone(0);
        } else {
            bone = static_cast<int16_t>(random.GetInt(0, static_cast<uint32_t>(boneCount)));
        }
        const int16_t parent = model.GetParentBone(bone);
        Vector3 point;
        // With a parent, the start is uniform along the segment between the two bones. A selected
        // bone without one starts at the model node's position; when drawing from the whole
        // skeleton, such a bone is skipped and another is drawn.
        if (parent >= 0) {
            const Vector3 from = BoneTranslation(model, bone);
            const Vector3 to = BoneTranslation(model, parent);
            point = from + (to - from) * random.GetFloat(0.0f, 1.0f);
        } else if (selected > 0) {
            if (ISpaceNode* node = model.GetSpaceNode())
                point = node->GetWorldPosition();
        } else {
            continue;
        }
        Vector3 position = point.TransformAffine(toWorld);
        Vector3 velocity = RandomDirection(random) + velocityOffset;
        // The scatter uses the velocity before it is scaled, so its distance depends on the spread
        // and not on the particle's speed. Swapping these two lines would throw fast particles
        // further from the bone.
        position += velocity * random.GetFloat(0.0f, spread);
        velocity *= random.GetFloat(minSpeed, maxSpeed);
        Particle& particle = *particles[static_cast<size_t>(liveCount++)];
        particle.freshSample = 1;
        ++made;
        // The offset follows the particles made, not the draws, so skipped bones leave no gaps in
        // the spacing.
        InitParticle(particle, position, velocity, static_cast<float>(made) * step);
    }
}

void Emitter::RainBoxShape(Emitter& emitter, Vector3& position, Vector3& velocity, float at) {
    if (emitter.group == nullptr)
        return;
    // The extents are half sizes around the origin: a spreadWidth1 of 2 gives heights from -2 to
    // 2. Only the x extent follows the curve over time. Without a group, position and velocity
    // stay as the caller set them.
    math3d::Random& random = emitter.GetRandom();
    const float width = emitter.spreadCurve.Evaluate(at);
    position.x = random.GetFloat(-width, width);
    position.y = random.GetFloat(-emitter.spreadWidth1, emitter.spreadWidth1);
    position.z = random.GetFloat(-emitter.spreadWidth2, emitter.spreadWidth2);
    velocity = {0.0f, -random.GetFloat(emitter.minSpeed, emitter.maxSpeed), 0.0f};
}

}  // namespace zubo::world
