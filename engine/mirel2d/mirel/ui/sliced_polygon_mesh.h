#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {
class Sprite;
}  // namespace mirel2d

namespace mirel2d::ui {

// Cuts the triangles of an image's mesh (three vertices each, positions in the image's points
// with y growing up from its bottom edge) to the part of the image a piece rectangle covers.
// imageRect and pieceRect are rectangles of the texture (y growing down). The output is welded
// into an indexed mesh still in the image's coordinates; false when it would need more vertices
// than 16-bit indices reach (the output is then empty).
bool clipTrianglesToRect(const Rect& imageRect, const Rect& pieceRect, const std::vector<V3F_C4B_T2F>& triangles,
                         std::vector<V3F_C4B_T2F>* vertices, std::vector<uint16_t>* indices);

// Gives a nine-slice piece its share of the image's mesh, moved into the piece's own
// coordinates; nothing for an image without a mesh. A piece whose mesh is too large for 16-bit
// indices keeps its plain quad.
void assignPieceMesh(const Sprite& image, const Rect& imageRect, Sprite* piece, const Rect& pieceRect);

}  // namespace mirel2d::ui
