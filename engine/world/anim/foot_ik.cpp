/*
 * Plants the feet of a standing model by adding turns and a pelvis shift to its animated pose.
 * Update takes the frame's seconds, then Solve measures the root's speed, has Bend work out the
 * leg angles while the model stands, or Relax ease them away when it moves or Bend fails, and ends
 * in Apply, which writes the pose. The angles and pelvis values live on between frames and
 * approach their targets through Ease. Update has to come before Solve in each frame, as it sets
 * the time step and allows a new speed measurement. Until Attach succeeds, Solve does nothing.
 */
#include "engine/world/anim/foot_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/math3d/quaternion.h"
#include "engine/utils/frame_time_control.h"
#include "engine/world/anim/i_world_ray_query.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {
namespace {

// The float just below pi.
constexpr double kKneePi = 3.1415925f;
constexpr float kProbeHeight = 15.0f;
constexpr float kProbeLift = 0.1f;
constexpr uint32_t kRayColour = 0xFFFFFFFFu;
constexpr uint16_t kRayMask = 0xFFFF;
constexpr uint16_t kRayGroup = 9;
constexpr int32_t kRayIncludeFilter = 0;

bool IsFinitePoint(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

double ClampedArcCos(double x) { return std::acos(std::clamp(x, -1.0, 1.0)); }

// The ground's slope along v, limited to 45 degrees either way.
float Slope(const Vector3& v) { return std::clamp(v.Pitch(), -FootIK::kMaxSlope, FootIK::kMaxSlope); }

// Multiplied on the right, so the turn is about the bone's own Y axis and adds to the animated
// rotation.
void TurnAboutY(math3d::TransInfo& bone, float angle) {
    Quaternion turn;
    turn.SetAxisAngle({0.0f, 1.0f, 0.0f}, angle);
    bone.rotation = bone.rotation * turn;
}

}  // namespace

FootIK::FootIK(IWorldRayQuery* ground, const FrameTimeControl* frameTime)
    : ground(ground), frameTimeControl(frameTime) {}

bool FootIK::Attach(ICustomIKModel* target) {
    if (model != nullptr || target == nullptr) {
        return false;
    }
    model = target;
    if (!ResolveBones()) {
        model = nullptr;
        // Clears what a failed search found, so a later Attach starts with every slot at kNoBone
        // and cannot pass on a bone of the refused model.
        legs = {};
        pelvis = kNoBone;
        pelvisParent = kNoBone;
        return false;
    }
    return true;
}

bool FootIK::ResolveBones() {
    auto store = [](uint16_t& slot, uint16_t index) {
        if (index != kNoBone) {
            slot = index;
        }
    };
    const char* toes[2] = {"bip001 l toe0", "bip001 r toe0"};
    bool complete = true;
    for (int side = kLeft; side <= kRight; ++side) {
        Leg& leg = legs[side];
        // Only the toe is found by name. The others are its successive parents, so foot, calf and
        // thigh must follow each other directly in the skeleton.
        store(leg.toe, model->GetBoneIndex(toes[side]));
        store(leg.foot, model->GetParentBone(leg.toe));
        store(leg.calf, model->GetParentBone(leg.foot));
        store(leg.thigh, model->GetParentBone(leg.calf));
        complete = complete && leg.toe != kNoBone && leg.foot != kNoBone && leg.calf != kNoBone && leg.thigh != kNoBone;
    }
    store(pelvis, model->GetBoneIndex("bip001 pelvis"));
    store(pelvisParent, model->GetParentBone(pelvis));
    return complete && pelvis != kNoBone && pelvisParent != kNoBone;
}

void FootIK::Update() {
    measured = false;
    const double ms = frameTimeControl != nullptr ? frameTimeControl->GetFrameTime() : zubo::GetFrameTime();
    // Milliseconds to seconds. A negative or non-finite time counts as 0, which keeps eased values
    // where they are.
    frameTime = std::isfinite(ms) && ms > 0.0 ? static_cast<float>(ms / 1000.0) : 0.0f;
}

float FootIK::Ease(float current, float target) const {
    if (smoothingTime <= 0.0f) {
        return target;
    }
    // The smoothing time is a half-life: with 0.033 s of smoothing, a 0.033 s frame closes half
    // the gap and a 0.066 s frame three quarters. The result therefore doesn't depend on how the
    // time is cut into frames.
    return target + (current - target) * std::pow(0.5f, frameTime / smoothingTime);
}

bool FootIK::GroundBelow(const Vector3& p, Vector3& hit) const {
    if (ground == nullptr) {
        return false;
    }
    const Vector3 from(p.x, p.y + kProbeHeight, p.z);
    const Vector3 to(p.x, p.y - kProbeHeight, p.z);
    // A hit with a non-finite coordinate counts as no ground, which keeps it out of the angles.
    return ground->RayQuery(from, to, kRayColour, kRayMask, kRayGroup, kRayIncludeFilter, hit) && IsFinitePoint(hit);
}

bool FootIK::TwoBone(float d, float a, float b, float& hip, float& knee) {
    // In double: a long thigh over a short shin leaves the angles ill-conditioned in float.
    const double la = a;
    const double lb = b;
    // The shortening is capped at the shorter bone; e is the distance left between hip and ankle.
    const double bend = std::min(static_cast<double>(d), std::min(la, lb));
    const double e = la + lb - bend;
    // Written as a negated comparison so that NaN fails as well; it also keeps the division below
    // away from zero.
    if (!(la * lb * e > 1e-5)) {
        return false;
    }
    // Law of cosines for the angle at the hip. With a = b = 1 and d = 1, e is 1 and c is 0.5, so
    // the hip turns 60 degrees; h is then 0.866 and the knee bends 180 - 30 - 30 = 120 degrees.
    // With d = 0 the leg is straight and both angles are about 0.
    const double c = (e * e + la * la - lb * lb) / (2.0 * e * la);
    if (!(c >= -1.0 && c <= 1.0)) {
        return false;
    }
    const double hipAngle = std::acos(c);
    const double h = la * std::sin(hipAngle);
    // Rounding can take h a little past the shorter bone.
    const double kneeAngle = (kKneePi - ClampedArcCos(h / la)) - ClampedArcCos(h / lb);
    if (!std::isfinite(hipAngle) || !std::isfinite(kneeAngle)) {
        return false;
    }
    hip = static_cast<float>(hipAngle);
    knee = static_cast<float>(kneeAngle);
    return true;
}

void FootIK::Solve() {
    if (!enabled || model == nullptr) {
        return;
    }
    SkeletalAnim* animator = model->GetModelAnimator();
    if (animator == nullptr) {
        return;
    }
    const Vector3 root = model->GetBoneMatrix(model->GetRootBone(), ICustomIKModel::kSpaceWorld).GetTranslation();
    // The speed is taken once per Update, so a repeated Solve in the same frame doesn't measure a
    // distance of zero.
    if (!measured && IsFinitePoint(root)) {
        // A frame of no time keeps the last speed.
        if (frameTime > 0.0f) {
            rootSpeed = (root - previousRoot).Length() / frameTime;
        }
        previousRoot = root;
        measured = true;
    }
    // The negated test sends a NaN speed to Relax too. Bend runs last, only with a usable root
    // position.
    if (!(rootSpeed <= kStandingSpeed) || !IsFinitePoint(root) || !Bend(root)) {
        Relax();
    }
    Apply(*animator);
}

bool FootIK::Bend(const Vector3& root) {
    auto world = [&](uint16_t bone) {
        return model->GetBoneMatrix(bone, ICustomIKModel::kSpaceWorld).GetTranslation();
    };
    const Leg& left = legs[kLeft];
    const Leg& right = legs[kRight];
    const Vector3 leftFoot = world(left.foot);
    const Vector3 rightFoot = world(right.foot);
    const Vector3 leftToe = world(left.toe);
    const Vector3 rightToe = world(right.toe);
    // Raises the start of the foot probes with the root's height over the left foot, but by no
    // less than 0.1. For a root 1.0 above the foot h is 1.1, and the probe point lies 1.2 above
    // the foot.
    const float h = std::max(root.y - leftFoot.y + 0.1f, 0.1f);
    const Vector3 lift(0.0f, h + kProbeLift, 0.0f);
    const Vector3 toeLift(0.0f, kProbeLift, 0.0f);
    Vector3 leftGround, rightGround, leftToeGround, rightToeGround;
    if (!IsFinitePoint(leftFoot) || !IsFinitePoint(rightFoot) || !IsFinitePoint(leftToe) || !IsFinitePoint(rightToe) ||
        !GroundBelow(leftFoot + lift, leftGround) || !GroundBelow(rightFoot + lift, rightGround) ||
        !GroundBelow(leftToe + toeLift, leftToeGround) || !GroundBelow(rightToe + toeLift, rightToeGround)) {
        return false;
    }
    leftSlope = Slope(leftToeGround - leftGround);
    rightSlope = Slope(rightToeGround - rightGround);
    groundDifference = std::fabs(leftGround.y - rightGround.y);
    rightIsLower = rightGround.y < leftGround.y;
    lowerGround = rightIsLower ? rightGround : leftGround;

    // Both legs are taken to have the left leg's proportions.
    auto local = [&](uint16_t bone) {
        return model->GetBoneMatrix(bone, ICustomIKModel::kSpaceModel).GetTranslation();
    };
    const Vector3 thigh = local(left.thigh);
    const Vector3 calf = local(left.calf);
    const Vector3 foot = local(left.foot);
    if (!IsFinitePoint(thigh) || !IsFinitePoint(calf) || !IsFinitePoint(foot)) {
        return false;
    }
    const float a = (calf - thigh).Length();
    const float b = (calf - foot).Length();
    // A step higher than the shin is long is treated as one of shin length.
    groundDifference = std::min(groundDifference, b);
    pelvisDrop = Ease(pelvisDrop, groundDifference);

    // How much the animated pose already shortens the leg. Solving for d and again for d +
    // pelvisDrop lets only the difference be added to the animation, so a bend it already has is
    // not counted twice.
    const float d = (a + b) - std::fabs(thigh.y - foot.y);
    float hip1 = 0.0f, knee1 = 0.0f, hip2 = 0.0f, knee2 = 0.0f;
    if (!TwoBone(d, a, b, hip1, knee1) || !TwoBone(d + pelvisDrop, a, b, hip2, knee2)) {
        return false;
    }
    // The leg on the higher ground bends, while the other only tilts its foot. Each leg eases its
    // own angles, so they don't jump when the lower side changes.
    Leg& bending = rightIsLower ? legs[kLeft] : legs[kRight];
    Leg& standing = rightIsLower ? legs[kRight] : legs[kLeft];
    const float bendingSlope = rightIsLower ? leftSlope : rightSlope;
    const float standingSlope = rightIsLower ? rightSlope : leftSlope;
    const float hip = hip2 - hip1;
    const float knee = knee2 - knee1;
    bending.thighAngle = Ease(bending.thighAngle, -hip);
    bending.calfAngle = Ease(bending.calfAngle, knee);
    // Cancels the turns of thigh and calf: -hip + knee + (slope + hip - knee) leaves just the
    // slope.
    bending.footAngle = Ease(bending.footAngle, bendingSlope + hip - knee);
    standing.thighAngle = Ease(standing.thighAngle, 0.0f);
    standing.calfAngle = Ease(standing.calfAngle, 0.0f);
    standing.footAngle = Ease(standing.footAngle, standingSlope);
    // Held between 0 and the shin length, so the pelvis is never raised and never sinks further
    // than that.
    pelvisOffset = std::clamp(Ease(pelvisOffset, root.y - lowerGround.y), 0.0f, b);
    return true;
}

void FootIK::Relax() {
    for (Leg& leg : legs) {
        leg.thighAngle = Ease(leg.thighAngle, 0.0f);
        leg.calfAngle = Ease(leg.calfAngle, 0.0f);
        leg.footAngle = Ease(leg.footAngle, 0.0f);
    }
    pelvisDrop = Ease(pelvisDrop, 0.0f);
    pelvisOffset = Ease(pelvisOffset, 0.0f);
}

void FootIK::Apply(SkeletalAnim& animator) const {
    AnimPose& pose = animator.current.EnsurePose();
    const uint16_t limit = animator.BoneLimit();
    // Bone indices at or past the animator's limit are skipped, here and for the legs, to stay
    // inside the pose.
    if (pelvisParent < limit) {
        // Down in the bone's own frame: the move comes before its transform.
        math3d::TransInfo& bone = pose.bones[pelvisParent];
        bone.position += bone.rotation.RotateVector(Vector3(0.0f, -pelvisOffset, 0.0f) * bone.scale);
    }
    for (const Leg& leg : legs) {
        const uint16_t bones[3] = {leg.thigh, leg.calf, leg.foot};
        const float angles[3] = {leg.thighAngle, leg.calfAngle, leg.footAngle};
        for (int i = 0; i < 3; ++i) {
            if (bones[i] < limit) {
                TurnAboutY(pose.bones[bones[i]], angles[i]);
            }
        }
    }
    // Has to follow the last change to the pose, or the matrices would not show the new rotations.
    animator.RefreshMatrices();
}

}  // namespace zubo::world
