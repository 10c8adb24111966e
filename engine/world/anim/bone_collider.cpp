/*
 * Pushes a simulated point out of, or back into, a sphere or capsule carried by a bone. The
 * nearest point on the shape's centre line is found in world space, then the point is moved along
 * the line between the two until they are exactly the summed radii apart.
 */
#include "engine/world/anim/bone_collider.h"

#include <cmath>

namespace zubo::world {
namespace {

// Compared with a squared distance, so it stands for a distance of 1e-6.
constexpr float kNoDirection = 1e-12f;

}  // namespace

BoneCollider::BoneCollider(const Vector3& centre, float radius, float height, int32_t axis, int32_t mode,
                           const std::vector<Matrix>* boneMatrices, const std::vector<Matrix>* boneOffsets,
                           const Matrix* modelWorld, int32_t boneIndex)
    : centre(centre),
      radius(radius),
      height(height),
      mode(mode),
      axis(axis),
      boneMatrices(boneMatrices),
      boneOffsets(boneOffsets),
      modelWorld(modelWorld),
      boneIndex(boneIndex) {}

void BoneCollider::Push(Vector3& point, float pointRadius, float scale) const {
    if (boneMatrices == nullptr || boneOffsets == nullptr || modelWorld == nullptr || boneIndex < 0 ||
        static_cast<size_t>(boneIndex) >= boneMatrices->size() ||
        static_cast<size_t>(boneIndex) >= boneOffsets->size()) {
        return;
    }
    const auto bone = static_cast<size_t>(boneIndex);
    const Matrix world = (*boneMatrices)[bone] * (*boneOffsets)[bone] * *modelWorld;
    const float r = std::fabs(scale) * radius;
    // Half the centre line without the round caps: height 4 and radius 0.5 give 1.5. At zero or
    // below, the shape is a sphere.
    const float half = height * 0.5f - r;
    const float reach = pointRadius + r;
    Vector3 closest = centre * world;
    if (half > 0.0f && axis >= 0 && axis <= 2) {
        Vector3 offset;
        offset[axis] = half;
        const Vector3 a = (centre - offset) * world;
        const Vector3 b = (centre + offset) * world;
        const Vector3 ab = b - a;
        const float along = (point - a).Dot(ab);
        const float length2 = ab.Dot(ab);
        // Ends that coincide make along 0 and choose a, so length2 is never zero in the division.
        closest = along <= 0.0f ? a : (along >= length2 ? b : a + ab * (along / length2));
    }
    const Vector3 d = point - closest;
    const float distance2 = d.Dot(d);
    // A point on the centre line, within rounding, has no direction to go.
    const bool moves = mode == 0 ? distance2 > kNoDirection && distance2 < reach * reach : distance2 > reach * reach;
    if (moves) {
        point = closest + d * (reach / std::sqrt(distance2));
    }
}

}  // namespace zubo::world
