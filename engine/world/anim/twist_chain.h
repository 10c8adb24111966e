#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

class Animator;
struct AnimationPose;

// Twist angles come in degrees and turn in radians.
inline constexpr float kTwistDegreesToRadians = 0.017453292f;
inline constexpr float kTwistPi = 3.14159265358979f;

// A rotation split about an axis into the swing and the twist (swing * twist = the rotation).
// False, both identity, for a zero axis or a rotation with no part about the axis.
bool SplitSwingTwist(const Quaternion& rotation, const Vector3& axis, Quaternion& swing, Quaternion& twist);

// The chain of bones a twist node spreads its rotation over, and the rotation eased toward the
// wanted one. Resolved at activation, forgotten at deactivation.
struct TwistChain {
    static constexpr float kMinAngle = 0.0001f;
    // The eased step assumes this many evaluations a second.
    static constexpr float kEvaluationStep = 0.033333f;

    // False (warned) when the end bone does not lie below the start bone.
    bool Build(const Animator& animator, int16_t start, int16_t end);
    void Forget();
    // Eases the applied rotation toward the wanted one and spreads it over the chain.
    void Apply(AnimationPose& pose);

    int16_t startIndex = -1;
    int16_t endIndex = -1;
    int32_t angleMethod = 0;
    // 0: the axis is in the model's frame; 1 and 2: in each bone's frame, twist before or after.
    int32_t coordinate = 0;
    bool additive = true;
    float halflife = 0.0f;
    Quaternion applied;
    Quaternion wanted;
    std::vector<int16_t> chain;
    // Parent first, up to the root.
    std::vector<uint16_t> ancestors;

private:
    bool PoseSetsChain(const AnimationPose& pose) const;
};

}  // namespace zubo::world
