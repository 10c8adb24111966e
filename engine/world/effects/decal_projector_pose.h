#pragma once

#include "engine/math3d/matrix4.h"

namespace zubo::world {

// Where a vertex decal's projector looks from: the centre of its box's top face, down the box's −Y with
// its Z as up, orthographic over the box's x and z extent, from depth 1 to its y extent.
struct DecalProjectorPose {
    Matrix view;
    float width = 1.0f;
    float height = 1.0f;
    float nearZ = 1.0f;
    float farZ = 1.0f;
};

DecalProjectorPose AlignDecalProjector(const Matrix& world);

}  // namespace zubo::world
