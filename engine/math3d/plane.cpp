#include "engine/math3d/plane.h"

namespace zubo::math3d {

bool Plane::SetFromPoints(const _Vector3<float>& a, const _Vector3<float>& b, const _Vector3<float>& c) {
    const _Vector3<float> ab = b - a;
    const _Vector3<float> ac = c - a;
    const _Vector3<float> n = ab.Cross(ac);
    // The cross product's length is |ab| |ac| sin(angle): compare squares, relative to the edges.
    if (n.LengthSquared() <= ab.LengthSquared() * ac.LengthSquared() * 1e-8f) {
        return false;
    }
    normal = n.Normalized();
    d = normal.Dot(a);
    return true;
}

}  // namespace zubo::math3d
