#pragma once

#include <algorithm>

#include "engine/math3d/bounding_box.h"

namespace zubo::world {

// Grows the box to hold another; an invalid box holds nothing yet, and an invalid other adds nothing.
inline void GrowBounds(math3d::BoundingBox& box, const math3d::BoundingBox& other) {
    if (other.valid == 0)
        return;
    if (box.valid == 0) {
        box = other;
    } else {
        box.min = {std::min(box.min.x, other.min.x), std::min(box.min.y, other.min.y),
                   std::min(box.min.z, other.min.z)};
        box.max = {std::max(box.max.x, other.max.x), std::max(box.max.y, other.max.y),
                   std::max(box.max.z, other.max.z)};
    }
    box.halfExtents = (box.max - box.min) * 0.5f;
    box.valid = 1;
}

}  // namespace zubo::world
