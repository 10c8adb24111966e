#pragma once

#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// The points p with normal . p - d = 0; the signed distance is positive on the normal's side.
struct Plane {
    _Vector3<float> normal;
    float d = 0.0f;

    float SignedDistance(const _Vector3<float>& p) const { return normal.Dot(p) - d; }

    // The plane through a, b and c with normal (b - a) x (c - a) normalised. A nearly collinear
    // triple gives false and leaves the plane as it was.
    bool SetFromPoints(const _Vector3<float>& a, const _Vector3<float>& b, const _Vector3<float>& c);
};

// The plane of a triangle from the pair of edges, at one corner, whose cross product is largest: its
// unit normal (the orientation of (b − a) × (c − a)) and the normal's dot product with that corner.
// False, the plane untouched, when the sine of the pair's angle is at most 1e-4.
bool PlaneFromPoints(const _Vector3<float>& a, const _Vector3<float>& b, const _Vector3<float>& c, Plane& out);

}  // namespace zubo::math3d
