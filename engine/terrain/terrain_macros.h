#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zubo::terrain {

using MacroList = std::vector<std::pair<std::string, std::string>>;

// The fog macros of a scene fog mode (1 none, 2 exponential, 3 squared, 4 linear): FOG_ENABLE, and FOG_MODE
// for the modes that have one. The terrain techniques and the chunk materials spell linear fog alike; the
// chunk materials also take mode 1 as linear when fog is on.
void AddFogMacros(MacroList& macros, bool fog, int32_t fogMode, bool chunkMaterial);

// The terrain technique's macros: fog by the scene's mode, the weather switch and the light-map channel; the
// lit and physically based variants add weather and the light map.
MacroList TerrainTechniqueMacros(int32_t fogMode, bool weather, bool lit);

struct ChunkMaterialInputs {
    int32_t layerCount = 1;
    bool lightMap = false;
    float dyeing[3] = {1.0f, 1.0f, 1.0f};
    bool shadows = false;
    bool softShadows = false;
    bool fog = false;
    int32_t fogMode = 1;
    bool lit = false;
    bool merged = false;
    bool weather = false;
};

// A chunk material's macros after the scene's own; USE_DYEING_COLOR and SHADOW_MAP_ENABLE only when the
// technique defines them.
MacroList ChunkMaterialMacros(const ChunkMaterialInputs& inputs, const std::function<bool(const char*)>& defines);

// The chunk's draw item is named with its row first.
std::string ChunkContextName(int32_t x, int32_t y);

}  // namespace zubo::terrain
