#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"

namespace zubo::render {

// Reflects row vectors in the plane a·x + b·y + c·z = d, given as (a, b, c, d) with (a, b, c) of unit length.
Matrix MakeReflectionMatrix(const float plane[4]);

// Maps clip coordinates to texture coordinates: x and y from -1..1 to 0..1, v downwards.
const Matrix& TextureBiasMatrix();

struct ReflectionTargetSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Quality 2 is the back buffer's size, 1 half of it, 0 a quarter; wider than 512 is scaled down to
// 512 keeping the aspect.
ReflectionTargetSize GetReflectionTargetSize(uint32_t backWidth, uint32_t backHeight, uint32_t quality);

}  // namespace zubo::render
