/*
 * Keeps a solid's transform and caches its inverse, which SetTransform marks stale and the next
 * query recomputes.
 */
#include "engine/math3d/geo_object.h"

namespace zubo {

void GeoObject::SetTransform(const Matrix& m) {
    transform = m;
    inverseDirty = true;
}

const Matrix& GeoObject::GetInverseTransform() {
    if (inverseDirty) {
        inverseTransform = transform;
        inverseValid = inverseTransform.Inverse();
        if (!inverseValid) {
            inverseTransform = Matrix::Zero();
        }
        // Cleared after a failed inversion too, so that it is not retried on each query.
        inverseDirty = false;
    }
    return inverseTransform;
}

bool GeoObject::ToLocal(const Vector3& point, Vector3& local) {
    // Must precede the test, because this call updates inverseValid.
    const Matrix& inverse = GetInverseTransform();
    if (!inverseValid) {
        return false;
    }
    local = point;
    local.TransformPoint(inverse);
    return true;
}

}  // namespace zubo
