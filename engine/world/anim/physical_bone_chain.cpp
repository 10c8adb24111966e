/*
 * Swings the bones below a root as point particles and turns the bones to follow them. Build walks
 * the bone tree depth first and stores each parent before its children, and the per-frame passes
 * rely on that order. Update reads the animated pose from the host, moves the particles freely,
 * pulls each one back within its limits, and only then writes bone matrices. Particles refer to
 * each other by index, because the vector that holds them may move while it grows.
 */
#include "engine/world/anim/physical_bone_chain.h"

#include <algorithm>

namespace zubo::world {

namespace {

// A skeleton has at most 255 bones, each with at most one end particle; a table with a loop
// stops there.
constexpr size_t kMaxParticles = 2 * 255;
// Directions closer than this leave a bone unturned.
constexpr float kTurnThreshold = 1e-4f;
// Beyond this the distance along the chain is measured in the bones' own spaces.
constexpr float kFarDistance = 10.0f;

Vector3 TranslationOf(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

// A matrix that cannot be inverted gives the identity, so callers carry on with untransformed
// points.
Matrix Inverse(Matrix m) {
    if (!m.Inverse()) {
        m.SetIdentity();
    }
    return m;
}

}  // namespace

PhysicalBoneChain::PhysicalBoneChain(IPhysicalBoneHost& host, uint32_t rootBone, bool worldSpace)
    : host(host), rootBone(rootBone), worldSpace(worldSpace) {
    previousObjectPosition = currentObjectPosition = host.GetModelWorldPosition();
    // Follows first children only, while the host accepts them as chain bones. The particles made
    // by Build cover every branch instead. The cap of 255 also ends the walk on a looped bone
    // table.
    for (uint32_t bone = rootBone; chainBones.size() < 255;) {
        chainBones.push_back(bone);
        host.GetBoneChildren(bone, children);
        if (children.empty() || !host.IsChainBone(children.front())) {
            break;
        }
        bone = children.front();
    }
}

Matrix PhysicalBoneChain::WorldMatrix(uint32_t bone) {
    Matrix m = host.GetBoneMatrix(bone);
    return worldSpace ? m : m * host.GetModelWorldMatrix();
}

void PhysicalBoneChain::AddCollider(const PhysicalBoneCollider& collider) {
    auto found = std::find_if(colliders.begin(), colliders.end(),
                              [&](const PhysicalBoneCollider& c) { return c.identity == collider.identity; });
    if (found != colliders.end()) {
        *found = collider;
    } else {
        colliders.push_back(collider);
    }
}

void PhysicalBoneChain::AddParticle(uint32_t bone, int32_t parent) {
    if (particles.size() >= kMaxParticles) {
        return;
    }
    PhysicalBoneParticle particle;
    particle.bone = static_cast<int32_t>(bone);
    particle.parent = parent;
    const Matrix world = WorldMatrix(bone);
    particle.position = particle.previousPosition = particle.restPosition = TranslationOf(world);
    if (parent >= 0) {
        // This reference is used only before the push_back below, which may reallocate the vector.
        const PhysicalBoneParticle& up = particles[static_cast<size_t>(parent)];
        particle.localPosition = particle.position * Inverse(WorldMatrix(static_cast<uint32_t>(up.bone)));
        float step = (particle.position - up.position).Length();
        // With 9.5 already covered and a step of 0.8 the sum is 10.3, so the step is measured from
        // the local positions instead.
        if (up.distance + step > kFarDistance) {
            step = (particle.localPosition - up.localPosition).Length();
        }
        particle.distance = up.distance + step;
    }
    chainLength = std::max(chainLength, particle.distance);
    particles.push_back(particle);
    const auto self = static_cast<int32_t>(particles.size() - 1);
    // A local list, not the member children: the recursion below would overwrite a shared one
    // while it is being iterated.
    std::vector<uint32_t> kids;
    host.GetBoneChildren(bone, kids);
    for (const uint32_t child : kids) {
        AddParticle(child, self);
    }
    if (kids.empty()) {
        AddEndParticle(self);
    }
}

void PhysicalBoneChain::AddEndParticle(int32_t leaf) {
    if (endLength <= 0.0f || particles.size() >= kMaxParticles) {
        return;
    }
    const PhysicalBoneParticle& bone = particles[static_cast<size_t>(leaf)];
    PhysicalBoneParticle end;
    end.parent = leaf;
    // A lone root has no segment to continue, so its end particle lies along the bone's own x
    // axis.
    if (bone.parent < 0) {
        end.endOffset = {endLength, 0.0f, 0.0f};
    } else {
        end.endOffset =
            (bone.localPosition * 2.0f - particles[static_cast<size_t>(bone.parent)].localPosition) * endLength;
    }
    end.position = end.previousPosition = end.restPosition =
        end.endOffset * WorldMatrix(static_cast<uint32_t>(bone.bone));
    end.distance = bone.distance + (end.position - bone.position).Length();
    chainLength = std::max(chainLength, end.distance);
    particles.push_back(end);
}

// Parameters, curves and the end length reach the particles only here, so changes to them need
// another Build. Gravity, force and colliders are read on each update.
void PhysicalBoneChain::Build() {
    Clear();
    chainLength = 0.0f;
    AddParticle(rootBone, -1);
    // A second pass, because the curves are read at a fraction of the final chain length. A
    // particle at distance 2 in a chain of length 8 reads its curve at 0.25; a curve value of 0.5
    // there turns a default damping of 0.35 into 0.175.
    for (PhysicalBoneParticle& particle : particles) {
        // The order must match the Parameter enum, which indexes defaults and curves.
        float* values[4] = {&particle.damping, &particle.elasticity, &particle.stiffness, &particle.inertia};
        for (int k = 0; k < 4; ++k) {
            float value = defaults[k];
            if (chainLength > 0.0f && !curves[k].empty()) {
                value *= host.EvaluateCurve(curves[k], particle.distance / chainLength);
            }
            *values[k] = std::clamp(value, 0.0f, 1.0f);
        }
    }
    lastUpdateTime = host.Now();
}

void PhysicalBoneChain::UpdateRestPositions() {
    for (PhysicalBoneParticle& particle : particles) {
        if (particle.bone >= 0) {
            particle.restPosition = TranslationOf(WorldMatrix(static_cast<uint32_t>(particle.bone)));
        } else {
            const auto& up = particles[static_cast<size_t>(particle.parent)];
            particle.restPosition = particle.endOffset * WorldMatrix(static_cast<uint32_t>(up.bone));
        }
    }
}

void PhysicalBoneChain::Integrate() {
    const Vector3 movement = currentObjectPosition - previousObjectPosition;
    previousObjectPosition = currentObjectPosition;
    for (PhysicalBoneParticle& particle : particles) {
        // The root is not simulated: it sits on the animated pose and carries the rest of the
        // chain along.
        if (particle.parent < 0) {
            particle.previousPosition = particle.position;
            particle.position = particle.restPosition;
            continue;
        }
        const Vector3 step = (gravity + force + movement) * particle.inertia;
        const Vector3 velocity = particle.position - particle.previousPosition;
        // The step is added to the previous position too, so it shifts the particle without
        // becoming velocity. With position 5, previous 4, damping 0.25 and step 2, the new
        // previous is 7 and the new position 7.75, which leaves a velocity of 0.75 for the next
        // update.
        particle.previousPosition = particle.position + step;
        particle.position = particle.position + velocity * (1.0f - particle.damping) + step;
    }
}

// Needs a particle with a parent whose own position is already final for this update, since both
// the target and the segment length are measured from it.
void PhysicalBoneChain::Constrain(PhysicalBoneParticle& particle) {
    const PhysicalBoneParticle& up = particles[static_cast<size_t>(particle.parent)];
    Matrix upWorld = WorldMatrix(static_cast<uint32_t>(up.bone));
    const bool end = particle.bone < 0;
    const float restLength =
        end ? particle.endOffset.TransformNormal(upWorld).Length() : (up.restPosition - particle.restPosition).Length();
    if (particle.elasticity > 0.0f || particle.stiffness > 0.0f) {
        // Keeps the animated orientation but hangs it on the simulated parent, so the target is
        // the rest pose as seen from where the parent is now.
        upWorld.SetTranslation(up.position);
        const Vector3 target = (end ? particle.endOffset : particle.localPosition) * upWorld;
        particle.position = particle.position + (target - particle.position) * particle.elasticity;
        if (particle.stiffness > 0.0f) {
            const Vector3 d = target - particle.position;
            const float l = d.Length();
            // With stiffness 0.75 and rest length 2 the particle may stray 1 from its target;
            // found 3 away, it moves two thirds of the gap. Stiffness 1 pins it to the target. The
            // limit is never negative, so l is above zero in the division.
            const float allowed = (1.0f - particle.stiffness) * restLength * 2.0f;
            if (l > allowed) {
                particle.position = particle.position + d * ((l - allowed) / l);
            }
        }
    }
    for (const PhysicalBoneCollider& collider : colliders) {
        host.PushOut(collider, particle.position, 0.0f, 1.0f);
    }
    // Runs after the colliders so that the segment ends at its rest length whatever they did. At
    // length 3 and rest length 2 the particle moves a third of the way to its parent; when too
    // short, the factor is negative and pushes it away. A particle exactly on its parent has no
    // direction and stays.
    const Vector3 d = up.position - particle.position;
    const float l = d.Length();
    if (l > 0.0f) {
        particle.position = particle.position + d * ((l - restLength) / l);
    }
}

// Each particle sets the matrix of its parent bone, so a leaf bone is written only when it has an
// end particle.
void PhysicalBoneChain::ApplyToBones() {
    const Matrix toModel = worldSpace ? Matrix() : Inverse(host.GetModelWorldMatrix());
    for (const PhysicalBoneParticle& particle : particles) {
        if (particle.parent < 0) {
            continue;
        }
        const PhysicalBoneParticle& up = particles[static_cast<size_t>(particle.parent)];
        host.GetBoneChildren(static_cast<uint32_t>(up.bone), children);
        // One rotation cannot face several particles, so a branching bone is not written.
        if (children.size() >= 2) {
            continue;
        }
        Matrix upWorld = WorldMatrix(static_cast<uint32_t>(up.bone));
        const Vector3 rest = (particle.bone < 0 ? particle.endOffset : particle.localPosition).TransformNormal(upWorld);
        const Vector3 simulated = particle.position - up.position;
        if (!rest.IsZero() && !simulated.IsZero() &&
            (rest.Normalized() - simulated.Normalized()).Length() >= kTurnThreshold) {
            // The translation is cleared so that the rotation turns the bone about its own origin,
            // not the world's. The bone moves to its particle below even when it is not turned.
            upWorld.SetTranslation({0.0f, 0.0f, 0.0f});
            upWorld = upWorld * Matrix::MakeRotationBetween(rest, simulated);
        }
        upWorld.SetTranslation(up.position);
        host.SetBoneMatrix(static_cast<uint32_t>(up.bone), upWorld * toModel);
    }
}

void PhysicalBoneChain::Update() {
    // Leaves the clock and the object position untouched, so the next update that runs covers all
    // the time and movement since the last one.
    if (!enabled || particles.empty() || !host.HasBoneMatrices()) {
        return;
    }
    const double now = host.Now();
    timeStep = static_cast<float>((now - lastUpdateTime) / 1000.0);
    lastUpdateTime = now;
    currentObjectPosition = host.GetModelWorldPosition();
    UpdateRestPositions();
    Integrate();
    for (PhysicalBoneParticle& particle : particles) {
        if (particle.parent >= 0) {
            Constrain(particle);
        }
    }
    ApplyToBones();
}

}  // namespace zubo::world
