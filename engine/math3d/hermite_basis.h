#pragma once

#include "engine/math3d/matrix4.h"

namespace zubo {

// Sixteen floats row by row, with no alignment of their own.
using Float4x4 = math3d::_Matrix4<float>;

// The cubic Hermite basis for row vectors: the point at u is [u³ u² u 1] · H · G, the rows of G
// being (P0, 1), (P1, 1), (T0, 0) and (T1, 0).
extern const Float4x4 HermiteBasisMatrix;

}  // namespace zubo
