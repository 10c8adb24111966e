/*
 * Computes the water grid and layer matrix from the terrain's dimensions and picks a chunk's
 * material from its kind, layers and bake state; nothing is kept between calls.
 */
#include "engine/terrain/terrain_shared_geometry.h"

#include <algorithm>

namespace zubo::terrain {

void FillWaterGrid(float* out, int32_t dimension, float unit, float step) {
    // Integer division: dimension 4 runs from -2 to 2 units, but dimension 5 from -2 to 3, off
    // centre.
    const int32_t half = dimension / 2;
    for (int32_t j = 0; j <= dimension; ++j) {
        for (int32_t i = 0; i <= dimension; ++i) {
            // The caller provides 5 * (dimension + 1)^2 floats. With dimension 4, i = 2 and j = 1
            // start at float 35.
            float* vertex = out + 5 * static_cast<size_t>(j * (dimension + 1) + i);
            vertex[0] = static_cast<float>(i - half) * unit;
            vertex[1] = 0.0f;
            vertex[2] = static_cast<float>(j - half) * unit;
            vertex[3] = static_cast<float>(i) * step;
            vertex[4] = static_cast<float>(j) * step;
        }
    }
}

void LayerMatrix(int32_t dimension, float scale, float out[16]) {
    std::fill_n(out, 16, 0.0f);
    out[0] = out[5] = static_cast<float>(dimension) * scale;
    out[10] = out[15] = 1.0f;
}

TerrainMaterial ChooseMaterial(const MaterialChoice& choice) {
    // Both flags must hold. A kind 3 or 4 chunk that fails this falls through to the layer count,
    // and with several layers ends at SingleLayer.
    if (choice.bakeEnabled && choice.bakeLoaded) {
        if (choice.kind == 3)
            return choice.weather ? TerrainMaterial::LitTechnique : TerrainMaterial::PlainTechnique;
        if (choice.kind == 4)
            return TerrainMaterial::PbrTechnique;
    }
    if (choice.layerCount <= 0)
        return TerrainMaterial::NoTexture;
    if (choice.layerCount == 1)
        return TerrainMaterial::SingleLayer;
    if (choice.kind == 0)
        return TerrainMaterial::VertexColour;
    if (choice.kind == 1) {
        // More layers than the four-layer material draws with get that material, never a missing one.
        static constexpr TerrainMaterial kByCount[] = {TerrainMaterial::Layers2, TerrainMaterial::Layers3,
                                                       TerrainMaterial::Layers4};
        // Counts below 2 have returned already, so the index stays in 0 to 2: 2 layers give 0, 7
        // are cut to 4 and give 2.
        return kByCount[std::min(choice.layerCount, 4) - 2];
    }
    return TerrainMaterial::SingleLayer;
}

}  // namespace zubo::terrain
