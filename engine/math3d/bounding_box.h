#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// An axis-aligned box by its corners, with its half extents kept beside them; valid is 1 while the
// box holds bounds.
struct BoundingBox {
    Vector3 max;
    Vector3 min;
    Vector3 halfExtents;
    uint32_t valid = 0;

    // A valid box about centre.
    static BoundingBox FromCenter(const Vector3& center, const Vector3& halfExtents);
    Vector3 GetCenter() const { return (max + min) * 0.5f; }
    // Maps the eight corners by the matrix (no division by w) and spans them; valid stays.
    void Transform(const Matrix& matrix);
};

}  // namespace zubo::math3d
