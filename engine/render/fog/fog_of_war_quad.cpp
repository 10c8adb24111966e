/*
 * Builds the corners of a quad spanning -1 to 1, with position shift and v direction chosen from
 * the device's capabilities.
 */
#include "engine/render/fog/fog_of_war_quad.h"

#include "engine/device/device_caps.h"

namespace zubo::render {

std::array<FogQuadVertex, 4> FogOfWarQuadVertices(bool halfPixelOffset, bool flippedRows) {
    constexpr float kShift = 1.0f / 512.0f;
    const float shift = halfPixelOffset ? kShift : 0.0f;
    // The shift moves all corners alike, towards smaller x and larger y: left becomes about
    // -1.00195 and right 0.99805, so the quad stays 2 wide.
    const float left = -1.0f - shift;
    const float right = 1.0f - shift;
    const float top = 1.0f + shift;
    const float bottom = -1.0f + shift;
    const float topV = flippedRows ? 1.0f : 0.0f;
    const float bottomV = flippedRows ? 0.0f : 1.0f;
    return {{{left, top, 0.0f, 0xFFFFFFFF, 0.0f, topV},
             {right, top, 0.0f, 0xFFFFFFFF, 1.0f, topV},
             {right, bottom, 0.0f, 0xFFFFFFFF, 1.0f, bottomV},
             {left, bottom, 0.0f, 0xFFFFFFFF, 0.0f, bottomV}}};
}

std::array<FogQuadVertex, 4> FogOfWarQuadVertices(const device::DeviceCaps& caps) {
    return FogOfWarQuadVertices(caps.Flag(device::kCapPixelCentersWhole), caps.Flag(device::kCapOpenGLInterface));
}

}  // namespace zubo::render
