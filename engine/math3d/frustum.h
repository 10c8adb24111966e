#pragma once

#include "engine/math3d/matrix4.h"
#include "engine/math3d/plane.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// A view volume: the images of the cube [-1, 1]^3 corners and six planes whose normals point
// inwards. Corner k takes x from bit 0, y from bit 1 and z from bit 2 of k (clear -1, set +1).
// Planes: 0 the z = -1 face, 1 z = +1, 2 x = -1, 3 x = +1, 4 y = +1, 5 y = -1.
class Frustum {
public:
    _Vector3<float> corners[8];
    Plane planes[6];
    // Set by the owner when its matrices turn the volume inside out.
    bool flipPlanes = false;

    // Corners and planes of the cube transformed by a * inverse(b). When b has no inverse the
    // frustum is left as it was and the result is false.
    bool BuildFromMatrices(const _Matrix4<float>& a, const _Matrix4<float>& b);
    void BuildPlanes();

    // True when the box is certainly outside: wholly behind one plane (a corner on a plane counts
    // as outside) or, with exact, when the frustum's corners all lie beyond one of the box's faces.
    bool CullsBox(const _Vector3<float>& center, const _Vector3<float>& halfExtents, bool exact) const;
    // True when the sphere lies wholly behind one plane.
    bool CullsSphere(const _Vector3<float>& center, float radius) const;
    // As CullsSphere; when the sphere is kept and fullyInside is given, it receives whether the
    // sphere lies inside every plane by more than its radius.
    bool TestSphere(const _Vector3<float>& center, float radius, bool* fullyInside) const;
};

}  // namespace zubo::math3d
