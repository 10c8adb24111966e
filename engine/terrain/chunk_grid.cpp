/*
 * Walks the cells row by row and emits two triangles for each one kept, indexing a vertex grid of
 * b + 1 columns.
 */
#include "engine/terrain/chunk_grid.h"

namespace zubo::terrain {

void BuildGridIndices(int32_t b, const HoleMap* holes, std::vector<uint16_t>& out) {
    out.clear();
    if (b <= 0)
        return;
    out.reserve(static_cast<size_t>(6 * b * b));
    const int32_t pitch = b + 1;
    for (int32_t row = 0; row < b; ++row) {
        for (int32_t col = 0; col < b; ++col) {
            // With b = 4, column 2 of row 1 gives a = 7, bb = 8, c = 12 and d = 13. Sixteen bits
            // suffice up to b = 255, whose last vertex is 65535.
            const auto a = static_cast<uint16_t>(row * pitch + col);
            const auto bb = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + pitch);
            const auto d = static_cast<uint16_t>(c + 1);
            if (holes != nullptr) {
                if (!holes->IsHole(col, row))
                    out.insert(out.end(), {a, bb, c, bb, d, c});
            } else if ((col & 1) == (row & 1)) {
                out.insert(out.end(), {a, bb, d, a, d, c});
            } else {
                out.insert(out.end(), {a, bb, c, bb, d, c});
            }
        }
    }
}

}  // namespace zubo::terrain
