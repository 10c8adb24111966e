/*
 * Computes the local rotation that makes a bone face a world direction and hands it to the
 * inherited twist chain. Activate resolves the bone names into indices and ancestor lists, and
 * each EvaluatePose then reads the pose its input has just filled, derives the wanted rotation in
 * UpdateWanted and applies it. The limits work on the twist about the axis, which is split off,
 * clamped and put back. The position variant only turns a point into a direction before it runs
 * the same path.
 */
#include "engine/world/anim/face_to_world_twist_node.h"

#include <cmath>

#include "engine/math3d/euler_angles.h"
#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animator.h"

namespace zubo::world {
namespace {

// Radians, tested on each component separately.
constexpr float kZeroDirection = 0.0001f;
constexpr int kEulerOrder = 1;

bool IsZero(const Vector3& v, float tolerance) {
    return std::fabs(v.x) <= tolerance && std::fabs(v.y) <= tolerance && std::fabs(v.z) <= tolerance;
}

// r(root) * ... * r(parent) for ancestors listed parent first.
Quaternion FrameOf(const AnimationPose& pose, const std::vector<uint16_t>& ancestors) {
    // The list runs from the parent up, so it is walked backwards to multiply from the root down.
    // An empty list leaves the starting quaternion.
    Quaternion frame;
    for (auto bone = ancestors.rbegin(); bone != ancestors.rend(); ++bone) {
        frame = frame * pose.bones[*bone].rotation;
    }
    return frame;
}

Quaternion AboutAxis(const Vector3& axis, float radians) {
    Quaternion q;
    // The axis may have any length but zero; the callers get here only with a nonzero axis.
    q.SetAxisAngle(axis.Normalized(), radians);
    return q;
}

// A rotation with no part about the axis is all swing.
void Split(const Quaternion& rotation, const Vector3& axis, Quaternion& swing, Quaternion& twist) {
    if (!SplitSwingTwist(rotation, axis, swing, twist)) {
        swing = rotation;
        twist = Quaternion();
    }
}

}  // namespace

// The first two branches handle values within one turn by a single addition, the last handles the
// rest: 7 becomes about 0.717, and 10 loses two turns and becomes about -2.566. The lower end is
// excluded, so -pi comes back as pi.
float WrapAngle(float x) {
    if (x > kTwistPi && x <= 3.0f * kTwistPi) {
        return x - 2.0f * kTwistPi;
    }
    if (x > -3.0f * kTwistPi && x <= -kTwistPi) {
        return x + 2.0f * kTwistPi;
    }
    if (x > kTwistPi || x <= -kTwistPi) {
        return x - std::floor((x + kTwistPi) / (2.0f * kTwistPi)) * 2.0f * kTwistPi;
    }
    return x;
}

float TwistAngle(const Quaternion& twist) {
    Vector3 unused;
    float angle = 0.0f;
    twist.GetAxisAngle(unused, angle);
    return angle;
}

FaceToWorldDirTwistNode::FaceToWorldDirTwistNode(Animator* owner, PyTypeObject* type)
    : ITwistNode(owner, type != nullptr ? type : FaceToWorldDirTwistNodeType()) {}

void FaceToWorldDirTwistNode::SetDirectionDegrees(const Vector3& degrees) {
    SetDirectionRadians(degrees * kTwistDegreesToRadians);
}

// The angles and the quaternion are set together, as UpdateWanted tests the one for zero and turns
// toward the other.
void FaceToWorldDirTwistNode::SetDirectionRadians(const Vector3& radians) {
    direction = radians;
    worldRotation = math3d::EulerToQuaternion(radians.x, radians.y, radians.z, kEulerOrder);
}

void FaceToWorldDirTwistNode::Activate() {
    ITwistNode::Activate();
    const Animator* owner = GetAnimator();
    if (!IsActive() || owner == nullptr) {
        return;
    }
    twist.coordinate = 2;
    twist.additive = false;
    turning = false;
    // Names are looked up only here, so a bone name changed later has no effect until the next
    // activation.
    pointingIndex = owner->FindBone(pointingBone.c_str());
    pointingAncestors.clear();
    if (pointingIndex >= 0) {
        owner->AncestorChain(static_cast<uint16_t>(pointingIndex), pointingAncestors);
    }
    baseIndex = -1;
    baseAncestors.clear();
    baseAngle = 0.0f;
    // Without a base bone or an axis there is nothing to compare, and baseIndex stays -1, which
    // makes UpdateWanted skip the relative limits.
    if (baseBone.empty() || IsZero(axis, 0.0f)) {
        return;
    }
    baseIndex = owner->FindBone(baseBone.c_str());
    if (baseIndex < 0 || pointingIndex < 0) {
        // Relative limits need both bones; dropping the base index here falls back to limits on
        // the pointing bone alone.
        baseIndex = -1;
        return;
    }
    owner->AncestorChain(static_cast<uint16_t>(baseIndex), baseAncestors);
    // How far the two bones' twists about the axis lie apart at rest.
    Quaternion swing;
    Quaternion pointingTwist;
    Quaternion baseTwist;
    Split(owner->referencePose[pointingIndex].rotation, axis, swing, pointingTwist);
    Split(owner->referencePose[baseIndex].rotation, axis, swing, baseTwist);
    baseAngle = WrapAngle(WrapAngle(TwistAngle(pointingTwist)) - WrapAngle(TwistAngle(baseTwist)));
}

Quaternion FaceToWorldDirTwistNode::Limited(const Quaternion& r) const {
    Quaternion unit = r;
    unit.Normalize();
    Quaternion swing;
    Quaternion twistPart;
    Split(unit, axis, swing, twistPart);
    float a = TwistAngle(twistPart);
    // The angle arrives in [0, 2 pi] and is brought to the short way round before the limits are
    // tested. A twist of 350 degrees counts as -10; left as it was, it would be cut to maxAngle.
    if (a > kTwistPi) {
        a -= 2.0f * kTwistPi;
    }
    // Expects minAngle not above maxAngle. With both at their default of 0 the whole twist is
    // removed and only the swing remains.
    if (a > maxAngle) {
        a = maxAngle;
    } else if (a < minAngle) {
        a = minAngle;
    }
    // The split turns the twist's vector part toward the axis: the axis is the twist's axis.
    return swing * AboutAxis(axis, a);
}

Quaternion FaceToWorldDirTwistNode::LimitedByBase(const AnimationPose& pose, const Quaternion& frame,
                                                  const Quaternion& model) const {
    // The base bone's rotation in the world, with the pose as evaluated so far.
    const Quaternion b = model * FrameOf(pose, baseAncestors) * pose.bones[baseIndex].rotation;
    Quaternion baseSwing;
    Quaternion baseTwist;
    Split(b, axis, baseSwing, baseTwist);
    Quaternion unused;
    Quaternion wantedTwist;
    Split(worldRotation, axis, unused, wantedTwist);
    const float aB = TwistAngle(baseTwist);
    const float aQ = TwistAngle(wantedTwist);
    // The wanted twist measured from the base bone's twist, less the offset the two have at rest.
    // With aQ 1.5, aB 0.2, baseAngle 0.1 and maxAngle 0.5, x is 1.2, so the twist is cut to 0.5 +
    // 0.1 + 0.2 = 0.8.
    const float x = WrapAngle(aQ - aB - baseAngle);
    Quaternion limited = wantedTwist;
    if (x > maxAngle || x < minAngle) {
        const float clamped = x > maxAngle ? maxAngle : minAngle;
        limited = AboutAxis(axis, clamped + baseAngle + aB);
    }
    // The swing comes from the base bone and only the twist from the wanted rotation. The
    // conjugate takes the world result into the pointing bone's parent frame and inverts it only
    // because the caller has normalized the frame.
    return frame.Conjugate() * baseSwing * limited;
}

void FaceToWorldDirTwistNode::UpdateWanted(const AnimationPose& pose) {
    if (IsZero(direction, kZeroDirection)) {
        // Runs once when turning ends; later evaluations with a zero direction leave the wanted
        // rotation as it is.
        if (turning) {
            turning = false;
            if (pointingIndex >= 0) {
                twist.wanted = pose.bones[pointingIndex].rotation;
            }
        }
        return;
    }
    turning = true;
    const Animator* owner = GetAnimator();
    const Quaternion model = owner != nullptr ? owner->worldRotation : Quaternion();
    Quaternion frame = model * FrameOf(pose, pointingAncestors);
    frame.Normalize();
    // Solves frame * r = worldRotation for the bone's local rotation r.
    const Quaternion r = frame.Conjugate() * worldRotation;
    if (IsZero(axis, 0.0f)) {
        twist.wanted = r;
    } else if (baseIndex < 0) {
        twist.wanted = Limited(r);
    } else {
        twist.wanted = LimitedByBase(pose, frame, model);
    }
}

void FaceToWorldDirTwistNode::EvaluatePose(AnimationPose& pose, const float* phaseOverride) {
    // The input goes first, since the ancestors' rotations that UpdateWanted reads must be this
    // evaluation's.
    if (IAnimationNode* node = Input()) {
        node->EvaluatePose(pose, phaseOverride);
    }
    if (IsActive()) {
        UpdateWanted(pose);
        twist.Apply(pose);
    }
    ApplyNodeRotation(pose);
}

FaceToWorldPosTwistNode::FaceToWorldPosTwistNode(Animator* owner)
    : FaceToWorldDirTwistNode(owner, FaceToWorldPosTwistNodeType()) {}

void FaceToWorldPosTwistNode::EvaluatePose(AnimationPose& pose, const float* phaseOverride) {
    const Animator* owner = GetAnimator();
    const Vector3 d = position - (owner != nullptr ? owner->worldPosition : Vector3());
    // Pitch and yaw toward the point, with the roll kept from the stored direction. An offset of
    // (0, 1, 1) gives a pitch of about -0.785 and a yaw of 0; (1, 0, 1) gives no pitch and a yaw
    // of about 0.785. The stored pitch and yaw are replaced at every evaluation.
    SetDirectionRadians({-std::atan2(d.y, std::sqrt(d.z * d.z + d.x * d.x)), std::atan2(d.x, d.z), GetDirection().z});
    FaceToWorldDirTwistNode::EvaluatePose(pose, phaseOverride);
}

}  // namespace zubo::world
