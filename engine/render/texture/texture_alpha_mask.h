#pragma once

#include <cstdint>
#include <vector>

namespace zubo::image {
class Mipmap;
class SurfaceData;
}  // namespace zubo::image

namespace zubo::render {

// Whether any texel of surface 0, decoded to A8R8G8B8, has alpha 0.
bool HasTransparentTexel(const image::Mipmap& level);

// One bit per texel of an A8R8G8B8 picture, set where alpha is 0; rows from the bottom of the picture up.
std::vector<uint8_t> BuildTransparencyMask(const image::SurfaceData& pixels);

// Whether (u, v), v counted from the bottom row, falls on a texel the mask leaves clear; a point off the texture
// (u or v outside 0 to 1) is no hit.
bool MaskHit(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height, float u, float v);

}  // namespace zubo::render
