/*
 * Tests world points against a cylinder in local space, as a range check on y and a distance from
 * the y axis.
 */
#include "engine/math3d/geo_cylinder.h"

#include <cmath>

namespace zubo {

void GeoCylinder::SetSize(float newHalfHeight, float newRadius) {
    halfHeight = newHalfHeight;
    radius = newRadius;
    size = static_cast<float>(std::sqrt(static_cast<double>(0.25f * halfHeight * halfHeight + radius * radius)));
}

bool GeoCylinder::Contains(const Vector3& point) {
    Vector3 local;
    // ToLocal must be asked first, since local holds the point only when it succeeds.
    if (!ToLocal(point, local) || local.y < -halfHeight || local.y > halfHeight) {
        return false;
    }
    return static_cast<float>(std::sqrt(static_cast<double>(local.x * local.x + local.z * local.z))) <= radius;
}

Vector3& GeoCylinder::GetBounds(Vector3& outMax, Vector3& outMin) {
    outMax = {radius, halfHeight, radius};
    outMin = -outMax;
    return outMax;
}

}  // namespace zubo
