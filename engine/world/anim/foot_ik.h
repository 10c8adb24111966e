#pragma once

#include <array>
#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/anim/i_custom_ik_solver.h"

namespace zubo {
class FrameTimeControl;
}

namespace zubo::world {

class IWorldRayQuery;
class SkeletalAnim;

// Foot placement for a standing two-legged skinned model: while the model stands it probes the
// ground under both feet and toes, lowers the pelvis toward the lower foot, bends the legs with a
// two-bone solution and tilts the feet to the ground's slope; while it moves everything eases back
// to the animation's own pose. Every value it writes into the pose is finite. Main thread.
class FootIK final : public ICustomIKSolver {
public:
    static constexpr uint16_t kNoBone = ICustomIKModel::kNoBone;
    enum Side { kLeft = 0, kRight = 1 };
    struct Leg {
        uint16_t thigh = kNoBone;
        uint16_t calf = kNoBone;
        uint16_t foot = kNoBone;
        uint16_t toe = kNoBone;
        // Eased turns about the bones' Y axes, radians.
        float thighAngle = 0.0f;
        float calfAngle = 0.0f;
        float footAngle = 0.0f;
    };
    static constexpr float kMaxSlope = 0.785f;
    static constexpr float kStandingSpeed = 0.1f;

    // The ground comes from the ray query; clocks advance by the frame time control (null: the
    // process-wide one).
    explicit FootIK(IWorldRayQuery* ground, const FrameTimeControl* frameTime = nullptr);

    // Only the first model is taken, and only when it has both legs' toe, foot, calf and thigh
    // bones, "bip001 pelvis" and the pelvis's parent.
    bool Attach(ICustomIKModel* target) override;
    void Update() override;
    void Solve() override;

    // The hip and knee angles that bend a leg of thigh a and shin b by d; false when the legs
    // cannot bend so.
    static bool TwoBone(float d, float a, float b, float& hip, float& knee);

    void SetEnabled(bool on) { enabled = on; }
    void SetSmoothingTime(float seconds) { smoothingTime = seconds; }
    const Leg& GetLeg(Side side) const { return legs[side]; }
    uint16_t GetPelvis() const { return pelvis; }
    uint16_t GetPelvisParent() const { return pelvisParent; }
    float GetGroundDifference() const { return groundDifference; }
    float GetPelvisDrop() const { return pelvisDrop; }
    float GetPelvisOffset() const { return pelvisOffset; }
    float GetSlope(Side side) const { return side == kLeft ? leftSlope : rightSlope; }
    bool IsRightLower() const { return rightIsLower; }
    float GetRootSpeed() const { return rootSpeed; }
    float GetFrameTime() const { return frameTime; }

    // The ground under p: the ray query's hit from 15 above p to 15 below it; false without ground.
    bool GroundBelow(const Vector3& p, Vector3& hit) const;

private:
    float Ease(float current, float target) const;
    bool ResolveBones();
    // The standing steps; false when one fails and the legs relax instead.
    bool Bend(const Vector3& root);
    void Relax();
    void Apply(SkeletalAnim& animator) const;

    std::array<Leg, 2> legs{};
    uint16_t pelvis = kNoBone;
    uint16_t pelvisParent = kNoBone;
    bool enabled = true;
    bool rightIsLower = false;
    Vector3 lowerGround;
    float groundDifference = 0.0f;
    float pelvisDrop = 0.0f;
    float pelvisOffset = 0.0f;
    float leftSlope = 0.0f;
    float rightSlope = 0.0f;
    Vector3 previousRoot;
    float smoothingTime = 0.033f;
    float frameTime = 0.033f;
    bool measured = false;
    float rootSpeed = 0.0f;
    ICustomIKModel* model = nullptr;
    IWorldRayQuery* ground;
    const FrameTimeControl* frameTimeControl;
};

}  // namespace zubo::world
