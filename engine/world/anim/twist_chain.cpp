#include "engine/world/anim/twist_chain.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animator.h"

namespace zubo::world {
namespace {

constexpr float kTinyLength = 1e-12f;

}  // namespace

bool SplitSwingTwist(const Quaternion& rotation, const Vector3& axis, Quaternion& swing, Quaternion& twist) {
    swing = Quaternion();
    twist = Quaternion();
    const float axisLength = axis.LengthSquared();
    if (!(axisLength > kTinyLength)) {
        return false;
    }
    const Vector3 v(rotation.x, rotation.y, rotation.z);
    const Vector3 p = axis * (v.Dot(axis) / axisLength);
    Quaternion t(p.x, p.y, p.z, rotation.w);
    if (!(t.Dot(t) > kTinyLength)) {
        return false;
    }
    t.Normalize();
    if (axis.Dot(p) < 0.0f) {
        t = Quaternion(-t.x, -t.y, -t.z, -t.w);
    }
    twist = t;
    swing = rotation * t.Conjugate();
    return true;
}

bool TwistChain::Build(const Animator& animator, int16_t start, int16_t end) {
    startIndex = start;
    endIndex = end;
    chain.clear();
    ancestors.clear();
    bool reached = false;
    if (start >= 0 && end >= 0 && start < kMaxAnimBones && end < kMaxAnimBones) {
        for (uint16_t bone = static_cast<uint16_t>(end); chain.size() <= kMaxAnimBones;) {
            chain.push_back(static_cast<int16_t>(bone));
            if (bone == static_cast<uint16_t>(start)) {
                reached = true;
                break;
            }
            const uint8_t parent = animator.boneParent[bone];
            if (parent >= kMaxAnimBones) {
                break;
            }
            bone = parent;
        }
    }
    if (!reached) {
        chain.clear();
        common::LogWarning("TwistNode: m_startBoneIndex and m_endBoneIndex do not specify a valid chain of bones.\n");
        return false;
    }
    std::reverse(chain.begin(), chain.end());
    animator.AncestorChain(static_cast<uint16_t>(start), ancestors);
    return true;
}

void TwistChain::Forget() {
    applied = Quaternion();
    wanted = Quaternion();
    chain.clear();
    ancestors.clear();
}

bool TwistChain::PoseSetsChain(const AnimationPose& pose) const {
    for (const int16_t bone : chain) {
        if (!(pose.weights[bone] > 0.0f)) {
            return false;
        }
    }
    if (coordinate == 0) {
        for (const uint16_t bone : ancestors) {
            if (bone >= kMaxAnimBones || !(pose.weights[bone] > 0.0f)) {
                return false;
            }
        }
    }
    return true;
}

void TwistChain::Apply(AnimationPose& pose) {
    if (halflife > 0.0f && std::fabs(applied.Dot(wanted)) >= 0.01f) {
        applied = Quaternion::Slerp(wanted, applied, std::pow(0.5f, kEvaluationStep / halflife));
    } else {
        applied = wanted;
    }
    applied.Normalize();
    Vector3 axis;
    float theta = 0.0f;
    applied.GetAxisAngle(axis, theta);
    if (additive && std::fabs(theta) < kMinAngle) {
        return;
    }
    if (startIndex < 0 || endIndex < 0 || chain.empty() || !PoseSetsChain(pose)) {
        return;
    }
    Quaternion frame;
    if (coordinate == 0) {
        for (auto bone = ancestors.rbegin(); bone != ancestors.rend(); ++bone) {
            frame = frame * pose.bones[*bone].rotation;
        }
    }
    const auto n = static_cast<float>(chain.size());
    float portion = theta / n;
    if (angleMethod == 1) {
        portion = portion * 2.0f / n;
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        if (angleMethod == 1) {
            portion = portion / (static_cast<float>(i) + 0.5f);
        }
        Vector3 boneAxis = coordinate == 0 ? frame.Conjugate().RotateVector(axis) : axis;
        Quaternion q;
        // A rotation without an axis turns nothing.
        if (boneAxis.LengthSquared() > kTinyLength) {
            boneAxis.Normalize();
            q.SetAxisAngle(boneAxis, portion);
        }
        Quaternion& rotation = pose.bones[chain[i]].rotation;
        if (!additive) {
            rotation = q;
        } else if (coordinate == 2) {
            rotation = rotation * q;
        } else {
            rotation = q * rotation;
        }
        if (coordinate == 0) {
            frame = frame * rotation;
        }
    }
}

}  // namespace zubo::world
