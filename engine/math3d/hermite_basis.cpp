#include "engine/math3d/hermite_basis.h"

namespace zubo {

const Float4x4 HermiteBasisMatrix(2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0);

}  // namespace zubo
