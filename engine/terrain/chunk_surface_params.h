#pragma once

#include "engine/math3d/bounding_box.h"

namespace zubo::render {
class IMaterial;
class IParamTable;
}  // namespace zubo::render

namespace zubo::terrain {

class ChunkData;

// The environment radius of a terrain whose loaded chunks unite to this box.
float EnvironmentRadius(const math3d::BoundingBox& loadedChunks);

// The chunk's physically based surface: scalars, vectors and environment textures by name, only into a
// table or material with "g_fRoughness". The radius is set when there is one (a terrain without a loaded
// range has none). The fourth environment texture has a parameter of its own, "texEnvironment3".
void ApplyChunkSurfaceParams(const ChunkData& chunk, render::IParamTable& table, const float* environmentRadius);
void ApplyChunkSurfaceParams(const ChunkData& chunk, render::IMaterial& material, const float* environmentRadius);

}  // namespace zubo::terrain
