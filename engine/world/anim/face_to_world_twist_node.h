#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"
#include "engine/world/anim/twist_node.h"

namespace zubo::world {

// Turns a pointing bone toward a rotation given in the world, spread over the twist chain, with
// its twist about an axis kept between two angles (radians); with a base bone the limits hold
// relative to that bone's twist. A zero direction stops turning: the pointing bone's own
// rotation is wanted then. Applied at every evaluation.
class FaceToWorldDirTwistNode : public ITwistNode {
public:
    explicit FaceToWorldDirTwistNode(Animator* owner, PyTypeObject* type = nullptr);

    void Activate() override;
    void EvaluatePose(AnimationPose& pose, const float* phaseOverride) override;
    std::string GetTypeName() const override { return "[TwistToDir]"; }

    // Euler angles in degrees; kept in radians with the wanted world rotation (axis order 1).
    void SetDirectionDegrees(const Vector3& degrees);
    void SetDirectionRadians(const Vector3& radians);
    const Vector3& GetDirection() const { return direction; }
    const Quaternion& GetWorldRotation() const { return worldRotation; }
    bool IsTurning() const { return turning; }
    float GetBaseAngle() const { return baseAngle; }

    std::string pointingBone;
    std::string baseBone;
    Vector3 axis{0.0f, 0.0f, 0.0f};
    float maxAngle = 0.0f;
    float minAngle = 0.0f;

private:
    // Sets the rotation the chain should give; a zero direction keeps it, or wants the pointing
    // bone's own rotation when turning stops.
    void UpdateWanted(const AnimationPose& pose);
    Quaternion Limited(const Quaternion& r) const;
    Quaternion LimitedByBase(const AnimationPose& pose, const Quaternion& frame, const Quaternion& model) const;

    Vector3 direction{0.0f, 0.0f, 0.0f};
    Quaternion worldRotation;
    int16_t pointingIndex = -1;
    std::vector<uint16_t> pointingAncestors;
    int16_t baseIndex = -1;
    std::vector<uint16_t> baseAncestors;
    float baseAngle = 0.0f;
    bool turning = false;
};

// Turns the pointing bone toward a point in the world, seen from the model's position.
class FaceToWorldPosTwistNode final : public FaceToWorldDirTwistNode {
public:
    explicit FaceToWorldPosTwistNode(Animator* owner);

    void EvaluatePose(AnimationPose& pose, const float* phaseOverride) override;
    std::string GetTypeName() const override { return "[TwistToPos]"; }

    Vector3 position{0.0f, 0.0f, 0.0f};
};

// The angle in (-pi, pi].
float WrapAngle(float radians);
// The angle of a twist, 2 acos(w), in [0, 2 pi].
float TwistAngle(const Quaternion& twist);

PyTypeObject* FaceToWorldDirTwistNodeType();
PyTypeObject* FaceToWorldPosTwistNodeType();

}  // namespace zubo::world
