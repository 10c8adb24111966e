#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"

namespace zubo::device {
class ZuboDevice;
}

namespace zubo::fx {
class IApplied;
}

namespace zubo::render {

class EffectTechnique;
class ICameraBase;
class RenderContext;

// Render states the methods set one by one.
inline constexpr unsigned kStateDepthBias = 4;
inline constexpr unsigned kStateStencilRef = 5;
inline constexpr unsigned kStateBackStencilRef = 13;

// The item's stencil block, its stencil reference, the depth and blend blocks its material's
// transparent mode picks (in place of the item's own), its raster block and its depth bias.
void ApplyContextStates(fx::IApplied& device, const RenderContext& item);

// The sampler blocks of the item's textures on their samplers, then those of the other samplers the
// technique samples.
void ApplyContextSamplerStates(fx::IApplied& device, const RenderContext& item, const EffectTechnique& technique);

// The view and view-projection an item is drawn with: in camera space, the identity view and the
// projection.
struct CameraMatrices {
    Matrix view;
    Matrix viewProjection;
};
CameraMatrices GetCameraMatrices(ICameraBase& camera, bool viewSpace, bool linearDepth);

}  // namespace zubo::render
