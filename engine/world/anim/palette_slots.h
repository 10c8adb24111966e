#pragma once

#include "engine/math3d/matrix4.h"

namespace zubo::world {

// Fills four palette slots (rotation quaternion, translation, scale) from four skinning matrices at
// once, each slot bit for bit what AnimationComponent::MatrixToPaletteSlot writes for its matrix.
void FourPaletteSlots(const Matrix* const (&matrices)[4], float* const (&slots)[4]);

}  // namespace zubo::world
