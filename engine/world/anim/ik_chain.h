#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// One joint of an IK chain: its transform relative to the previous joint and the world transform
// derived from it.
struct IKJoint {
    Quaternion worldRotation;
    Vector3 worldPosition;
    Quaternion localRotation;
    Vector3 localPosition;
    // Euler limits (min x, max x, min y, max y, min z, max z) carried with the joint; the solving
    // steps do not apply them.
    std::array<float, 6> limits{};
    const IKJoint* parent = nullptr;
};

// Turns the joints of a chain so that its end, the last joint, reaches a target: by the Jacobian
// transpose or by cyclic coordinate descent. Each turn is taken about a world axis and expressed
// in its joint's own frame, so that it moves the end the way the step measured. The solved local
// rotations stay in the chain. Not copyable: the joints link to each other.
class IKChain {
public:
    static constexpr int32_t kMethodJacobianTranspose = 0;
    static constexpr int32_t kMethodCyclicCoordinateDescent = 1;
    // The level of the solver's "success..." and "failed..." lines.
    static constexpr int32_t kLogLevel = 0x28;

    IKChain() = default;
    IKChain(const IKChain&) = delete;
    IKChain& operator=(const IKChain&) = delete;

    // Copies the records, links each joint to the one before it and derives the world transforms.
    void SetChain(const std::vector<IKJoint>& chainJoints);
    const std::vector<IKJoint>& GetJoints() const { return joints; }

    // Method 0 or 1 logs "success..." when the end came within epsilon of the target before the
    // iterations ran out and "failed..." otherwise, and answers which; another method does nothing.
    bool Solve(const Vector3& target, int32_t method, int32_t maxIterations, float epsilon);

private:
    void UpdateFrom(size_t first);
    const Vector3& End() const { return joints.back().worldPosition; }
    // Turns joint j by the world rotation q.
    void TurnJoint(size_t j, const Quaternion& q);
    bool SolveCyclicCoordinateDescent(const Vector3& target, int32_t maxIterations, float epsilon);
    bool SolveJacobianTranspose(const Vector3& target, int32_t maxIterations, float epsilon);
    void ApplyAngles(const std::vector<float>& angles, float step);

    std::vector<IKJoint> joints;
};

}  // namespace zubo::world
