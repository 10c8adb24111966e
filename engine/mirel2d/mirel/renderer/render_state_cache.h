#pragma once

#include <cstdint>

// What the toolkit remembers of the device state between draws, over the hal render states.
// Main thread only.
namespace mirel2d::renderstate {

// Device blend codes; (2, 1), one and zero, turns blending off, anything else on with the factors.
void blendFunc(uint32_t source, uint32_t destination);
void bindVAO(uint32_t id);
uint32_t currentVAO();
// Forces the projection to be sent again.
void setProjectionMatrixDirty();
bool isProjectionMatrixDirty();
// Forgets the cache and applies the stored blend, depth, raster and stencil groups again.
void invalidateStateCache();

}  // namespace mirel2d::renderstate
