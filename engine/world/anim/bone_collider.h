#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// A sphere or capsule that follows a bone and keeps simulated points out of it (mode 0) or inside
// it. It reads the skeleton's two per-bone matrix tables and the model's world matrix where they
// live, so it follows them as they change; their owner keeps them alive while the collider is used.
class BoneCollider {
public:
    BoneCollider(const Vector3& centre, float radius, float height, int32_t axis, int32_t mode,
                 const std::vector<Matrix>* boneMatrices, const std::vector<Matrix>* boneOffsets,
                 const Matrix* modelWorld, int32_t boneIndex);

    // Moves the point, of radius pointRadius, out of or into the collider, whose radius is taken
    // |scale| times. A bone outside the tables leaves the point alone.
    void Push(Vector3& point, float pointRadius, float scale) const;

    int32_t GetBoneIndex() const { return boneIndex; }

private:
    Vector3 centre;
    float radius;
    // The capsule's whole length along its axis.
    float height;
    int32_t mode;
    // 0, 1 or 2: the bone's x, y or z axis.
    int32_t axis;
    const std::vector<Matrix>* boneMatrices;
    const std::vector<Matrix>* boneOffsets;
    const Matrix* modelWorld;
    int32_t boneIndex;
};

}  // namespace zubo::world
