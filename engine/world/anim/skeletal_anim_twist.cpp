/*
 * Spreads one rotation in equal shares over a run of bones by editing their local rotations in the
 * current channel's pose. SetTwistAngles and SetTwistDirection choose the target and record which
 * kind it is in twist.mode, and SetTwistBone resolves the run of bones. SimpleTwist then eases
 * towards the target and applies it, so it needs a sampled pose and has to run before the matrices
 * are built from that pose.
 */
#include <algorithm>
#include <cmath>

#include "engine/math3d/euler_angles.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

namespace {

bool IsAllOnes(const Vector3& v) { return (v - Vector3(1.0f, 1.0f, 1.0f)).IsZero(); }

}  // namespace

void SkeletalAnim::EnableSimpleTwist(bool on) {
    // Smoothing restarts from identity only when the state flips, so enabling it again does not
    // make the twist jump.
    if ((postSampleHook != 0) != on) {
        twist.smoothed = Quaternion();
    }
    postSampleHook = on ? 1 : 0;
}

void SkeletalAnim::SetTwistAngles(const Vector3& angles) {
    twist.angles = math3d::EulerYZXToQuaternion(angles);
    twist.angles.Normalize();
    twist.mode = {0.0f, 0.0f, 0.0f};
}

void SkeletalAnim::SetTwistDirection(const Vector3& direction) {
    twist.direction = direction;
    twist.mode = {1.0f, 1.0f, 1.0f};
}

// The end bone must be an ancestor of the root bone. With ancestors 5, 3, 0 above root bone 7 and
// end bone 3, the run is stored as 3, 5, 7, the parent-first order SimpleTwist composes in. An
// unknown root name stores -1, which switches SimpleTwist off.
void SkeletalAnim::SetTwistBone(const char* rootName, const char* endName) {
    const int16_t root = FindBone(rootName);
    const int16_t end = FindBone(endName);
    twist.rootBone = root;
    if (root < 0) {
        return;
    }
    AncestorChain(static_cast<uint16_t>(root), twist.chain);
    // The end bone down to the root bone, when the end is met on the way up.
    std::vector<uint16_t> path{static_cast<uint16_t>(root)};
    for (const uint16_t up : twist.chain) {
        path.push_back(up);
        if (static_cast<int16_t>(up) == end) {
            std::reverse(path.begin(), path.end());
            twist.bones = std::move(path);
            return;
        }
    }
}

void SkeletalAnim::SimpleTwist() {
    AnimPose* pose = current.pose.get();
    if (twist.rootBone < 0 || twist.bones.empty() || pose == nullptr) {
        return;
    }
    // The chain above the twist, composed from its top down.
    Matrix chain;
    for (auto up = twist.chain.rbegin(); up != twist.chain.rend(); ++up) {
        // Bones of the run are left out because the loop at the end composes them after their
        // twist.
        if (*up < BoneLimit() && std::find(twist.bones.begin(), twist.bones.end(), *up) == twist.bones.end()) {
            chain = pose->bones[*up].ToMatrix() * chain;
        }
    }
    Quaternion target;
    if (IsAllOnes(twist.mode)) {
        const Vector3 forward(chain.m[2][0], chain.m[2][1], chain.m[2][2]);
        // A direction or axis of zero length leaves the pose as it is.
        if (forward.IsZero() || twist.direction.IsZero()) {
            return;
        }
        target = Quaternion::FromRotationMatrix(Matrix::MakeRotationBetween(forward, twist.direction));
    } else {
        if (twist.mode.IsZero() && twist.angles.NearlyEquals(Quaternion())) {
            return;
        }
        target = twist.angles;
    }
    if (twist.halfLife > 0.0f) {
        const double seconds = FrameTime() / 1000.0;
        // The half-life is in seconds, which makes the easing independent of frame rate: at 0.1
        // and a 50 ms frame about 0.71 of the gap remains, so the slerp moves by 0.29.
        const auto kept = static_cast<float>(std::pow(0.5, seconds / twist.halfLife));
        twist.smoothed = Quaternion::Slerp(twist.smoothed, target, 1.0f - kept);
    } else {
        twist.smoothed = target;
    }
    Quaternion turn = twist.smoothed;
    turn.Normalize();
    Vector3 axis;
    float angle = 0.0f;
    QuatToAxisAngle(turn, axis, angle);
    if (axis.IsZero()) {
        return;
    }
    // A turn of 90 degrees over three bones gives each 30.
    const float share = angle / static_cast<float>(twist.bones.size());
    Matrix running = chain;
    for (const uint16_t bone : twist.bones) {
        if (bone >= BoneLimit()) {
            continue;
        }
        // The axis is in model space but a bone's rotation is relative to its parent, so the axis
        // goes through the inverse of everything composed above the bone.
        Matrix inverse = running;
        if (!inverse.Inverse()) {
            inverse.SetIdentity();
        }
        const Vector3 local = axis.TransformNormal(inverse).Normalized();
        if (local.IsZero()) {
            continue;
        }
        Quaternion step;
        step.SetAxisAngle(local, share);
        math3d::TransInfo& record = pose->bones[bone];
        record.rotation = step * record.rotation;
        // Includes the twist just applied, so the next bone converts the axis against its parent's
        // new orientation.
        running = record.ToMatrix() * running;
    }
}

}  // namespace zubo::world
