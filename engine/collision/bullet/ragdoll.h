#pragma once

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <LinearMath/btMotionState.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/ragdoll_model.h"
#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix3.h"
#include "engine/world/space/i_ragdoll.h"

class btBoxShape;

namespace zubo::world {
struct PhysicsDescription;
}

namespace zubo::collision {

class Ragdoll;

// Ties one body to one bone of the model (bone 255: the model's own transform): the library reads the
// bone's pose through the body's offset and writes the simulated pose back as the bone's matrix.
class BoneMotionState final : public btMotionState {
public:
    static constexpr uint16_t kModelBone = 255;

    BoneMotionState(RagdollModel* model, uint16_t bone, const math3d::Matrix3& localRotation,
                    const Vector3& localPosition);
    // The offset matrix and its inverse.
    void Init();

    void getWorldTransform(btTransform& out) const override;
    void setWorldTransform(const btTransform& transform) override;

    uint16_t GetBone() const { return bone; }
    const Vector3& GetScale() const { return scale; }
    void ScaleBy(float ratio) { scale = scale * ratio; }
    const Matrix& GetOffset() const { return offset; }
    // Engine frame.
    const Matrix& GetLastBoneMatrix() const { return lastBone; }
    const Vector3& GetLastPosition() const { return lastPosition; }
    const math3d::Matrix3& GetLastRotation() const { return lastRotation; }
    void SetRagdoll(Ragdoll* owner) { ragdoll = owner; }

private:
    // The offset with its position at the state's scale.
    Matrix ScaledOffset() const;

    RagdollModel* model;
    Ragdoll* ragdoll = nullptr;
    uint16_t bone;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    math3d::Matrix3 localRotation;
    Vector3 localPosition;
    Matrix lastBone;
    Vector3 lastPosition{0.0f, 0.0f, 0.0f};
    math3d::Matrix3 lastRotation;
    bool initialised = false;
    Matrix offset;
    Matrix inverseOffset;
};

// One rigid body of a ragdoll: a collision object of type 4 that knows its ragdoll.
class RagdollPart final : public ColObject {
public:
    static constexpr size_t kSoundSize = 260;

    RagdollPart(std::unique_ptr<btCollisionShape> shape, const btRigidBody::btRigidBodyConstructionInfo& info);

    Ragdoll* GetRagdoll() const { return ragdoll; }
    void SetRagdoll(Ragdoll* owner) { ragdoll = owner; }
    const std::string& GetBoneName() const { return boneName; }
    void SetBoneName(const std::string& name) { boneName = name; }
    // Cut to the buffer's size.
    void SetSound(const char* name);
    const char* GetSound() const { return sound.data(); }

private:
    ~RagdollPart() override;

    std::array<char, kSoundSize> sound{};
    Ragdoll* ragdoll = nullptr;
    std::string boneName;
};

// A skinned model as rigid bodies on its bones joined by constraints, from the model's "Physics"
// description. The model keeps it as its physics listener; enabled in a scene its parts and joints are in
// the scene's collision world, which steps them and, after each step, has the ragdoll write the bones.
// Engine frame outside, physics frame inside. Main thread, but for the stuck check and the explosions,
// which run inside the scene's step.
class Ragdoll final : public world::IRagdoll {
public:
    static constexpr size_t kBoneMapSize = 255;
    static constexpr uint16_t kNoPart = 255;
    static constexpr size_t kActiveSoundSize = 200;
    static constexpr int kNeverSleep = 4;
    static constexpr btScalar kLinearSleep = btScalar(4.0);
    static constexpr btScalar kAngularSleep = btScalar(2.5);

    // Null, without a line, when the description makes no ragdoll.
    static Ragdoll* Create(std::unique_ptr<RagdollModel> model, const world::PhysicsDescription* description);

    // The listener.
    void Release() override;
    void OnEnterScene(world::INodeScene* scene) override;
    void OnLeaveScene(world::INodeScene* scene) override;
    void SetEnabled(bool on) override;
    bool IsEnabled() const override { return enabled; }
    void GetBoundingBox(math3d::BoundingBox& out) const override { out = box; }
    void PlayActiveSound() override;
    void ScaleVelocity(const Vector3& factors) override;
    void ApplyToModel() override;
    void FollowAnimation(bool wake) override;
    void SetMaskAndGroup(uint16_t mask, uint16_t group) override;

    // The ragdoll.
    void ResetToBones() override;
    void LockBone(uint16_t bone, const Matrix& world, const Vector3& angularLower,
                  const Vector3& angularUpper) override;
    void LockBone(uint16_t bone, const Vector3& position) override;
    bool UnlockBone(int32_t pin) override;
    void SetLockTransform(int32_t pin, const Matrix& world) override;
    void Kick(const Vector3& velocity) override;
    void Explode(const Vector3& centre, float radius, float force) override;
    void SetGravityScale(float factor) override;
    void GetCenterOfMass(Vector3& out) override;
    void ApplyImpulse(const Vector3& impulse) override;
    void ApplyLinearVelocity(const Vector3& velocity) override;
    uint16_t GetPartIndex(uint32_t bone) const override;
    void Record(float) override {}
    void Rewind() override {}
    void StopRecorder() override {}
    void SetDamping(float linear, float angular) override;
    void LoadSounds(utils::IXmlDoc& section) override;

    // The scene world's side: the stuck check before a step (inside it), the bones after it.
    bool IsStuckCheckPending() const { return stuckCheckPending; }
    void CheckStuck();
    void PostStep();
    // The scene's per-frame pass; nothing to do.
    void Update() {}
    // Inside the step: pushes the parts within the radius away from the centre.
    void ExplodeSync(const Vector3& centre, float radius, float force);
    // The world goes: out of it.
    void OnWorldDestroyed();

    size_t GetPartCount() const { return parts.size(); }
    RagdollPart* GetPart(size_t index) const { return parts[index]; }
    size_t GetConstraintCount() const { return constraints.size(); }
    btTypedConstraint* GetConstraint(size_t index) const { return constraints[index].get(); }
    size_t GetPinCount() const { return pins.size(); }
    const BoneMotionState& GetMotionState(size_t index) const { return motionStates[index]; }
    size_t GetMotionStateCount() const { return motionStates.size(); }
    float GetAppliedScale() const { return appliedScale; }
    const char* GetActiveSound() const { return activeSound.data(); }
    SceneCol* GetScene() const { return scene; }
    bool IsInWorld() const { return inWorld; }
    // The bounding box from the parts' shapes, now.
    void UpdateBoundingBox();
    // The model node's smallest scale taken over by the parts, masses and joints.
    void Rescale();

private:
    Ragdoll(std::unique_ptr<RagdollModel> model, const world::PhysicsDescription& description);
    ~Ragdoll();
    void BindScene(SceneCol* world);
    void UnbindScene();
    void AddToWorld();
    void RemoveFromWorld();
    void WritePoses();

    std::unique_ptr<RagdollModel> model;
    std::vector<RagdollPart*> parts;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::map<uint32_t, btTypedConstraint*> joints;
    std::map<uint32_t, uint32_t> jointIndices;
    std::array<uint16_t, kBoneMapSize> boneMap{};
    std::vector<BoneMotionState> motionStates;
    std::vector<std::unique_ptr<btTypedConstraint>> pins;
    bool enabled = false;
    bool inWorld = false;
    SceneCol* scene = nullptr;
    float appliedScale = 1.0f;
    std::array<char, kActiveSoundSize> activeSound{};
    math3d::BoundingBox box;
    bool stuckCheckPending = false;
    const world::PhysicsDescription* description;

    friend class RagdollBuilder;
};

// The process-wide probe box of the stuck check: half extents (1, 1, 1), the library's default margin,
// scaled before each check.
btBoxShape& StuckCheckBoxShape();

}  // namespace zubo::collision
