#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"
#include "engine/world/anim/i_physical_bone_host.h"

namespace zubo::world {

struct PhysicalBoneCollider {
    Vector3 centre;
    float radius = 0.0f;
    float height = 0.0f;
    Vector3 direction;
    uint32_t bone = 0;
    uint32_t identity = 0;
};

// One simulated point of a chain, in build order: index 0 is the root.
struct PhysicalBoneParticle {
    int32_t parent = -1;
    // -1 for the end particle past a leaf bone.
    int32_t bone = -1;
    float distance = 0.0f;
    Vector3 position;
    Vector3 previousPosition;
    // Of an end particle, in its parent bone's space.
    Vector3 endOffset;
    // The bone's position in its parent bone's space at build time.
    Vector3 localPosition;
    // Where the animated pose puts the particle this frame.
    Vector3 restPosition;
    float damping = 0.0f;
    float elasticity = 0.0f;
    float stiffness = 0.0f;
    float inertia = 0.0f;
};

// A dangling chain of bones below a root bone swung as point particles: Verlet steps with damping,
// a pull back to the animated pose, a stiffness limit, colliders and fixed segment lengths; the
// bones then turn to follow the particles. Owned by the animation component and stepped by it on
// the model's update thread.
class PhysicalBoneChain {
public:
    enum Parameter { kDamping = 0, kElasticity = 1, kStiffness = 2, kInertia = 3 };

    // Bones of a chain without worldSpace are in the model's space and placed by its world matrix.
    PhysicalBoneChain(IPhysicalBoneHost& host, uint32_t rootBone, bool worldSpace);

    void Build();
    void Update();
    void Clear() { particles.clear(); }
    // Replaces the values of the collider with that identity, or adds one.
    void AddCollider(const PhysicalBoneCollider& collider);

    void SetParameter(Parameter parameter, float value) { defaults[parameter] = value; }
    void SetCurve(Parameter parameter, std::vector<ChainCurveKey> keys) { curves[parameter] = std::move(keys); }
    void SetGravity(const Vector3& value) { gravity = value; }
    void SetForce(const Vector3& value) { force = value; }
    void SetEnabled(bool value) { enabled = value; }
    bool IsEnabled() const { return enabled; }
    float GetParameter(Parameter parameter) const { return defaults[parameter]; }
    const Vector3& GetGravity() const { return gravity; }
    const Vector3& GetForce() const { return force; }
    const std::vector<PhysicalBoneCollider>& GetColliders() const { return colliders; }
    // The end particle's length past a leaf bone, as a factor; not above 0: no end particles.
    void SetEndLength(float value) { endLength = value; }

    const std::vector<PhysicalBoneParticle>& GetParticles() const { return particles; }
    const std::vector<uint32_t>& GetChainBones() const { return chainBones; }
    float GetChainLength() const { return chainLength; }
    // Seconds between the last two updates.
    float GetTimeStep() const { return timeStep; }

private:
    Matrix WorldMatrix(uint32_t bone);
    void AddParticle(uint32_t bone, int32_t parent);
    void AddEndParticle(int32_t leaf);
    void UpdateRestPositions();
    void Integrate();
    void Constrain(PhysicalBoneParticle& particle);
    void ApplyToBones();

    IPhysicalBoneHost& host;
    uint32_t rootBone;
    bool worldSpace;
    Vector3 previousObjectPosition;
    Vector3 currentObjectPosition;
    std::array<float, 4> defaults{0.35f, 0.04f, 0.0f, 0.0f};
    std::array<std::vector<ChainCurveKey>, 4> curves;
    Vector3 gravity;
    Vector3 force;
    bool enabled = false;
    float endLength = 0.0f;
    float chainLength = 0.0f;
    double lastUpdateTime = -1.0;
    float timeStep = 0.0f;
    std::vector<PhysicalBoneParticle> particles;
    std::vector<uint32_t> chainBones;
    std::vector<PhysicalBoneCollider> colliders;
    std::vector<uint32_t> children;
};

}  // namespace zubo::world
