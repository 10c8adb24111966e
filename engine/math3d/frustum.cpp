/*
 * Builds a view volume from two matrices and tests boxes and spheres against it. BuildFromMatrices
 * fills the corners and then calls BuildPlanes, which derives the planes from them; the culling
 * tests only read the result. These tests are conservative: true means outside, while false may
 * still be given for a shape just beyond an edge.
 */
#include "engine/math3d/frustum.h"

namespace zubo::math3d {

bool Frustum::BuildFromMatrices(const _Matrix4<float>& a, const _Matrix4<float>& b) {
    // Inverting a copy before any member is written is what keeps the old frustum on failure.
    _Matrix4<float> inverseB = b;
    if (!inverseB.Inverse()) {
        return false;
    }
    _Matrix4<float> m;
    _Matrix4<float>::Multiply(m, a, inverseB);
    for (int k = 0; k < 8; ++k) {
        corners[k] = {(k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f};
        corners[k].TransformPoint(m);
    }
    BuildPlanes();
    return true;
}

void Frustum::BuildPlanes() {
    const _Vector3<float>* c = corners;
    // The far plane must be set first, as the near one takes its normal from it.
    planes[1].SetFromPoints(c[6], c[7], c[5]);
    // The near face is parallel to the far one.
    planes[0].normal = -planes[1].normal;
    planes[0].d = planes[0].normal.Dot(c[0]);
    planes[2].SetFromPoints(c[2], c[6], c[4]);
    planes[3].SetFromPoints(c[7], c[3], c[5]);
    planes[4].SetFromPoints(c[2], c[3], c[6]);
    planes[5].SetFromPoints(c[1], c[0], c[4]);
    // Normal and d change sign together, which keeps each plane in place and swaps its sides. It
    // comes last so that the near plane is derived from an unflipped far plane.
    if (flipPlanes) {
        for (Plane& plane : planes) {
            plane.normal = -plane.normal;
            plane.d = -plane.d;
        }
    }
}

bool Frustum::CullsBox(const _Vector3<float>& center, const _Vector3<float>& halfExtents, bool exact) const {
    const _Vector3<float> lo = center - halfExtents;
    const _Vector3<float> hi = center + halfExtents;
    for (const Plane& plane : planes) {
        bool anyInside = false;
        for (int k = 0; k < 8 && !anyInside; ++k) {
            const _Vector3<float> corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
            anyInside = plane.SignedDistance(corner) > 0.0f;
        }
        if (!anyInside) {
            return true;
        }
    }
    if (!exact) {
        return false;
    }
    // Catches boxes that straddle several planes and yet miss the volume: with lo.x = 5 and no
    // frustum corner beyond x = 5, the box is culled.
    for (int axis = 0; axis < 3; ++axis) {
        bool allBelow = true;
        bool allAbove = true;
        for (const _Vector3<float>& corner : corners) {
            allBelow = allBelow && corner[axis] <= lo[axis];
            allAbove = allAbove && corner[axis] >= hi[axis];
        }
        if (allBelow || allAbove) {
            return true;
        }
    }
    return false;
}

bool Frustum::CullsSphere(const _Vector3<float>& center, float radius) const {
    for (const Plane& plane : planes) {
        // A sphere that just touches the plane from behind, such as distance -2 with radius 2, is
        // kept.
        if (plane.SignedDistance(center) < -radius) {
            return true;
        }
    }
    return false;
}

bool Frustum::TestSphere(const _Vector3<float>& center, float radius, bool* fullyInside) const {
    unsigned insideMask = 0;
    for (int i = 0; i < 6; ++i) {
        const float dist = planes[i].SignedDistance(center);
        if (dist < 0.0f && -dist > radius) {
            return true;
        }
        // Bit i records that plane i is cleared by more than the radius: with radius 2, distance 5
        // sets it and distance 1 does not. All six bits make 0x3F. A culled sphere returns earlier
        // and leaves fullyInside unwritten.
        if (dist >= 0.0f && dist > radius) {
            insideMask |= 1u << i;
        }
    }
    if (fullyInside != nullptr) {
        *fullyInside = insideMask == 0x3F;
    }
    return false;
}

}  // namespace zubo::math3d
