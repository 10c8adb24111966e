#include "engine/world/model/triangle_hits.h"

#include <algorithm>

namespace zubo::world {

bool TriangleSource::Corners(uint32_t triangle, Vector3& a, Vector3& b, Vector3& c) const {
    const uint16_t* corners = indices + indexOffset + size_t{triangle} * 3;
    Vector3* out[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        if (corners[k] >= vertexCount)
            return false;
        const float* p = positions + size_t{corners[k]} * 3;
        *out[k] = Vector3(p[0], p[1], p[2]);
    }
    return true;
}

void TriangleBBProxy::GetBoundingBox(math3d::BoundingBox& out, uint32_t triangle) {
    Vector3 a, b, c;
    if (!source.Corners(triangle, a, b, c)) {
        out = math3d::BoundingBox();
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        out.min[axis] = std::min({a[axis], b[axis], c[axis]});
        out.max[axis] = std::max({a[axis], b[axis], c[axis]});
    }
    out.halfExtents = (out.max - out.min) * 0.5f;
    out.valid = 1;
}

}  // namespace zubo::world
