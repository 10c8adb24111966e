#pragma once

#include <cstdint>

namespace zubo::terrain {

// What every chunk of a terrain shares: the flat water grid and the layers' texture-coordinate matrices,
// and which of the terrain's materials a chunk draws with.

// (dimension + 1)^2 vertices of five floats, row by row: x = (i - dimension / 2) * unit, y = 0,
// z = (j - dimension / 2) * unit, u = i * step, v = j * step.
void FillWaterGrid(float* out, int32_t dimension, float unit, float step);

// The identity with its first two diagonal entries dimension * scale: a layer texture repeats that many
// times across a chunk.
void LayerMatrix(int32_t dimension, float scale, float out[16]);

enum class TerrainMaterial {
    SingleLayer,
    VertexColour,
    NoTexture,
    Layers2,
    Layers3,
    Layers4,
    PlainTechnique,
    LitTechnique,
    PbrTechnique,
};

struct MaterialChoice {
    int32_t kind = 0;
    int32_t layerCount = 0;
    bool bakeEnabled = false;
    bool bakeLoaded = false;
    bool weather = false;
};

// Baked kinds 3 (plain or lit by the weather switch) and 4 (physically based) while the baked textures are
// there; else by layer count: 0 none, 1 single, 2 or more the vertex-colour material for kind 0, the
// material of that many layers (four at most) for kind 1, the single-layer one otherwise.
TerrainMaterial ChooseMaterial(const MaterialChoice& choice);

}  // namespace zubo::terrain
