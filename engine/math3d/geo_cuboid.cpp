/*
 * Tests world points against a box by taking them into local space, where its faces line up with
 * the axes and range checks are enough.
 */
#include "engine/math3d/geo_cuboid.h"

#include <algorithm>

namespace zubo {

void GeoCuboid::SetHalfExtents(float x, float y, float z) {
    halfX = x;
    halfY = y;
    halfZ = z;
    size = std::max({x, y, z});
}

bool GeoCuboid::Contains(const Vector3& point) {
    Vector3 local;
    if (!ToLocal(point, local)) {
        return false;
    }
    return local.x >= -halfX && local.x <= halfX && local.z >= -halfZ && local.z <= halfZ && local.y >= -halfY &&
           local.y <= halfY;
}

// The returned reference is to the caller's outMax.
Vector3& GeoCuboid::GetBounds(Vector3& outMax, Vector3& outMin) {
    outMax = {halfX, halfY, halfZ};
    outMin = -outMax;
    return outMax;
}

}  // namespace zubo
