#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirel2d {

// The indices that draw quads stored as four vertices each (top left, bottom left, top right,
// bottom right) as two triangles: for the quad at vertex v, v, v + 1, v + 2, v + 3, v + 2, v + 1.
inline std::vector<uint16_t> makeQuadIndices(size_t quads) {
    std::vector<uint16_t> indices(quads * 6);
    for (size_t quad = 0; quad < quads; ++quad) {
        const auto v = static_cast<uint16_t>(quad * 4);
        uint16_t* out = indices.data() + quad * 6;
        out[0] = v;
        out[1] = static_cast<uint16_t>(v + 1);
        out[2] = static_cast<uint16_t>(v + 2);
        out[3] = static_cast<uint16_t>(v + 3);
        out[4] = static_cast<uint16_t>(v + 2);
        out[5] = static_cast<uint16_t>(v + 1);
    }
    return indices;
}

}  // namespace mirel2d
