/*
 * Turns the joints of a chain until the world position of its last joint comes near a target.
 * SetChain stores the joints and UpdateFrom derives world transforms from the local ones, parent
 * before child. Solve picks one of two iterative methods, and both change the chain through
 * TurnJoint. World transforms are only a cache, so turns must be followed by UpdateFrom before End
 * is read again. A failed solve leaves the chain in the last pose it tried.
 */
#include "engine/world/anim/ik_chain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math3d/euler_angles.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/ik_matrix.h"

namespace zubo::world {
namespace {

constexpr int32_t kEulerOrderXYZ = 1;

// Zero for a vector with no direction.
Vector3 Direction(const Vector3& v) {
    const float length = v.Length();
    return length > 0.0f && std::isfinite(length) ? v * (1.0f / length) : Vector3();
}

Quaternion Inverse(const Quaternion& q) {
    const float norm = q.Dot(q);
    return norm > 0.0f ? q.Conjugate() * (1.0f / norm) : Quaternion(0, 0, 0, 0);
}

}  // namespace

void IKChain::SetChain(const std::vector<IKJoint>& chainJoints) {
    joints = chainJoints;
    for (size_t j = 0; j < joints.size(); ++j) {
        // The links point into this vector, so they are set after the copy and replace whatever
        // parents the caller's records held. Anything that reallocates joints later has to link
        // them again.
        joints[j].parent = j == 0 ? nullptr : &joints[j - 1];
    }
    UpdateFrom(0);
}

// Each joint reads its parent's finished transform, so the walk goes towards the end and the
// joints before first must already be current.
void IKChain::UpdateFrom(size_t first) {
    for (size_t j = first; j < joints.size(); ++j) {
        IKJoint& joint = joints[j];
        if (joint.parent == nullptr) {
            joint.worldPosition = joint.localPosition;
            joint.worldRotation = joint.localRotation;
            continue;
        }
        joint.worldPosition =
            joint.parent->worldPosition + joint.parent->worldRotation.RotateVector(joint.localPosition);
        joint.worldRotation = joint.parent->worldRotation * joint.localRotation;
    }
}

void IKChain::TurnJoint(size_t j, const Quaternion& q) {
    IKJoint& joint = joints[j];
    const Quaternion& world = joint.worldRotation;
    // With world = parent * local, appending inverse(world) * q * world makes the new world
    // rotation q * world. The cached worldRotation keeps its old value until UpdateFrom runs.
    joint.localRotation = joint.localRotation * (Inverse(world) * q * world);
    joint.localRotation.Normalize();
}

bool IKChain::Solve(const Vector3& target, int32_t method, int32_t maxIterations, float epsilon) {
    if (method != kMethodJacobianTranspose && method != kMethodCyclicCoordinateDescent) {
        return false;
    }
    bool reached = false;
    // End reads the last element and both solvers subtract one from the size, so an empty chain
    // must not get past this test.
    if (!joints.empty() && std::isfinite(target.x) && std::isfinite(target.y) && std::isfinite(target.z)) {
        reached = method == kMethodJacobianTranspose ? SolveJacobianTranspose(target, maxIterations, epsilon)
                                                     : SolveCyclicCoordinateDescent(target, maxIterations, epsilon);
    }
    common::LogMessage(kLogLevel, reached ? "success..." : "failed...");
    return reached;
}

bool IKChain::SolveCyclicCoordinateDescent(const Vector3& target, int32_t maxIterations, float epsilon) {
    for (int32_t iteration = 0; iteration < maxIterations; ++iteration) {
        if ((End() - target).Length() < epsilon) {
            return true;
        }
        // The last joint is left out because turning it cannot move its own position. Four joints
        // are visited as 2, 1, 0; a single joint gives no turns.
        for (size_t j = joints.size() - 1; j-- > 0;) {
            const Vector3 toEnd = Direction(End() - joints[j].worldPosition);
            const Vector3 toTarget = Direction(target - joints[j].worldPosition);
            const Vector3 axis = Direction(toEnd.Cross(toTarget));
            // Parallel or empty directions give no axis to turn about.
            if (axis.IsZero()) {
                continue;
            }
            // Rounding can push the dot product of two unit vectors just past 1, where acos would
            // give NaN.
            const float angle = std::acos(std::clamp(toTarget.Dot(toEnd), -1.0f, 1.0f));
            Quaternion q;
            q.SetAxisAngle(axis, angle);
            TurnJoint(j, q);
            // The next joint towards the root measures from the end as this turn left it.
            UpdateFrom(j);
        }
    }
    return false;
}

// All turns of one batch use the world rotations from before it, the pose the Jacobian was
// measured in, so the refresh waits until the loop is done. angles holds three values for each
// joint but the last.
void IKChain::ApplyAngles(const std::vector<float>& angles, float step) {
    for (size_t j = 0; j + 1 < joints.size(); ++j) {
        const Quaternion q = math3d::EulerToQuaternion(angles[3 * j] * step, angles[3 * j + 1] * step,
                                                       angles[3 * j + 2] * step, kEulerOrderXYZ);
        TurnJoint(j, q);
    }
    UpdateFrom(0);
}

bool IKChain::SolveJacobianTranspose(const Vector3& target, int32_t maxIterations, float epsilon) {
    const size_t rotating = joints.size() - 1;
    const Vector3 worldAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    IKMatrix jacobian;
    jacobian.Resize(3, 3 * rotating);
    std::vector<Quaternion> kept(joints.size());
    for (int32_t iteration = 0; iteration < maxIterations; ++iteration) {
        const Vector3 e = target - End();
        if (e.Length() < epsilon) {
            return true;
        }
        for (size_t j = 0; j < rotating; ++j) {
            const Vector3 r = End() - joints[j].worldPosition;
            for (size_t a = 0; a < 3; ++a) {
                // How fast the end moves per unit of turn about this axis through the joint.
                const Vector3 column = worldAxes[a].Cross(r);
                for (size_t row = 0; row < 3; ++row) {
                    jacobian.At(row, 3 * j + a) = column[static_cast<int>(row)];
                }
            }
        }
        const std::vector<float> d = jacobian.Transposed().Multiply({e.x, e.y, e.z});
        const std::vector<float> vv = jacobian.Multiply(d);
        const Vector3 v(vv[0], vv[1], vv[2]);
        const float vv2 = v.Dot(v);
        // The step that brings step * v closest to e. With one joint at the origin, the end at
        // (1,0,0) and the target at (1,1,0), e is (0,1,0), d is (0,0,1) and v is (0,1,0), so the
        // step is 1.
        const float step = vv2 > 0.0f && std::isfinite(vv2) ? e.Dot(v) / vv2 : 1.0f;
        for (size_t j = 0; j < joints.size(); ++j) {
            kept[j] = joints[j].localRotation;
        }
        const Vector3 oldEnd = End();
        ApplyAngles(d, step);
        const Vector3 moved = End() - oldEnd;
        const float lengths = moved.Length() * e.Length();
        // A step that did not move the end has no direction to judge.
        if (lengths > 0.0f && std::isfinite(lengths)) {
            const float angle = std::acos(std::clamp(e.Dot(moved) / lengths, -1.0f, 1.0f));
            if (angle >= std::numbers::pi_v<float> / 2) {
                for (size_t j = 0; j < joints.size(); ++j) {
                    // The step led away from the target or square to it. Undoing it from the saved
                    // rotations is exact, and the world transforms must be rebuilt before
                    // ApplyAngles because TurnJoint reads them.
                    joints[j].localRotation = kept[j];
                }
                UpdateFrom(0);
                ApplyAngles(d, -step);
            }
        }
    }
    return false;
}

}  // namespace zubo::world
