#pragma once

#include <array>
#include <cstdint>

namespace zubo::render {

class InscatterTable;

// Light scattered into a view direction by the atmosphere (Bruneton and Neyret's precomputed model:
// ground at 6360 km, top at 6420 km), read from the precomputed table and scaled by 100. Black for
// views at or below -0.1 and for a camera that stays above the atmosphere.
std::array<float, 3> SkyInscatter(const InscatterTable& table, const std::array<float, 3>& view,
                                  const std::array<float, 3>& sun, float cameraHeight);

// The dome's vertex colour: blended towards the tint (red, green, blue, weight) at equal luminance and
// stored as RGBM, 0xAARRGGBB, the multiplier (at most 16) in alpha.
uint32_t EncodeSkyColor(const std::array<float, 3>& color, const std::array<float, 4>& tint);

}  // namespace zubo::render
