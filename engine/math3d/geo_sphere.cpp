#include "engine/math3d/geo_sphere.h"

namespace zubo {

bool GeoSphere::Contains(const Vector3& point) {
    Vector3 local;
    return ToLocal(point, local) && local.Length() <= size;
}

Vector3& GeoSphere::GetBounds(Vector3& outMax, Vector3& outMin) {
    outMax = {size, size, size};
    outMin = -outMax;
    return outMax;
}

}  // namespace zubo
