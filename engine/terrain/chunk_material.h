#pragma once

#include "engine/terrain/terrain_macros.h"

namespace zubo::render {
class IMaterial;
}

namespace zubo::terrain {

class ChunkData;

// What a chunk's own material takes from the terrain and its scene; its shadow macros follow the shadow-map
// manager's switches.
struct ChunkMaterialLook {
    MacroList extraMacros;
    bool fog = false;
    int32_t fogMode = 1;
    bool lit = false;
    bool weather = false;
};

// The terrain technique of the effect the chunk names, with the chunk's macros, as a material instance
// with one reference; null without a material name or when the effect does not load.
render::IMaterial* CreateChunkMaterial(const ChunkData& chunk, const ChunkMaterialLook& look);

}  // namespace zubo::terrain
