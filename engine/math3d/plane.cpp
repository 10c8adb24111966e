/*
 * Builds a plane from three points by the cross product of two edges, either the pair at a or the
 * pair at the corner where that product is largest; both functions write their output only after
 * the collinearity test has passed.
 */
#include "engine/math3d/plane.h"

namespace zubo::math3d {

bool Plane::SetFromPoints(const _Vector3<float>& a, const _Vector3<float>& b, const _Vector3<float>& c) {
    const _Vector3<float> ab = b - a;
    const _Vector3<float> ac = c - a;
    const _Vector3<float> n = ab.Cross(ac);
    // The cross product's length is |ab| |ac| sin(angle): compare squares, relative to the edges.
    if (n.LengthSquared() <= ab.LengthSquared() * ac.LengthSquared() * 1e-8f) {
        // Coincident points end here too: both sides are then 0, and 0 <= 0 holds.
        return false;
    }
    normal = n.Normalized();
    d = normal.Dot(a);
    return true;
}

bool PlaneFromPoints(const _Vector3<float>& a, const _Vector3<float>& b, const _Vector3<float>& c, Plane& out) {
    const _Vector3<float>* corners[3] = {&a, &b, &c};
    int best = 0;
    _Vector3<float> bestCross;
    for (int k = 0; k < 3; ++k) {
        const _Vector3<float>& at = *corners[k];
        // The indices run cyclically, so the three cross products share one orientation and differ
        // only by rounding.
        const _Vector3<float> cross = (*corners[(k + 1) % 3] - at).Cross(*corners[(k + 2) % 3] - at);
        if (k == 0 || cross.LengthSquared() > bestCross.LengthSquared()) {
            best = k;
            bestCross = cross;
        }
    }
    const _Vector3<float>& at = *corners[best];
    const float first = (*corners[(best + 1) % 3] - at).LengthSquared();
    const float second = (*corners[(best + 2) % 3] - at).LengthSquared();
    // Negated so that a NaN from the inputs fails as well.
    if (!(bestCross.LengthSquared() > first * second * 1e-8f))
        return false;
    out.normal = bestCross.Normalized();
    out.d = out.normal.Dot(at);
    return true;
}

}  // namespace zubo::math3d
