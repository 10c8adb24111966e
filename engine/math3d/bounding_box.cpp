/*
 * Builds an axis-aligned box from a centre and half extents, and refits it around its mapped
 * corners, keeping halfExtents in step with max and min.
 */
#include "engine/math3d/bounding_box.h"

#include <algorithm>

namespace zubo::math3d {

BoundingBox BoundingBox::FromCenter(const Vector3& center, const Vector3& half) {
    BoundingBox box;
    box.max = center + half;
    box.min = center - half;
    box.halfExtents = half;
    box.valid = 1;
    return box;
}

void BoundingBox::Transform(const Matrix& matrix) {
    Vector3 high, low;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 pick max over min for x, y and z: corner 5 is (max.x, min.y, max.z).
        const Vector3 p{(corner & 1) != 0 ? max.x : min.x, (corner & 2) != 0 ? max.y : min.y,
                        (corner & 4) != 0 ? max.z : min.z};
        const Vector3 mapped = p * matrix;
        for (int i = 0; i < 3; ++i) {
            // Corner 0 seeds both bounds.
            high[i] = corner == 0 ? mapped[i] : std::max(high[i], mapped[i]);
            low[i] = corner == 0 ? mapped[i] : std::min(low[i], mapped[i]);
        }
    }
    max = high;
    min = low;
    halfExtents = (max - min) * 0.5f;
}

}  // namespace zubo::math3d
