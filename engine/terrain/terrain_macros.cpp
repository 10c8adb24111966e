/*
 * Builds the name and value lists that select shader variants for terrain techniques and chunk
 * materials. Both builders share AddFogMacros, and they differ in how they treat fog mode 1. The
 * lists keep insertion order, and a plain append does not look for an earlier entry of the same
 * name; Set does.
 */
#include "engine/terrain/terrain_macros.h"

#include <cstdio>

namespace zubo::terrain {
namespace {

const char* TrueFalse(bool on) { return on ? "TRUE" : "FALSE"; }

// As a technique's macro set takes it: a name set again takes the new value.
void Set(MacroList& macros, const char* name, const std::string& value) {
    for (auto& [key, held] : macros) {
        if (key == name) {
            held = value;
            return;
        }
    }
    macros.emplace_back(name, value);
}

// Dyeing shows only where a component is visibly below white.
constexpr float kUndyed = 0.99f;

}  // namespace

void AddFogMacros(MacroList& macros, bool fog, int32_t fogMode, bool chunkMaterial) {
    macros.emplace_back("FOG_ENABLE", TrueFalse(fog));
    if (!fog)
        return;
    // A mode that matches no branch leaves FOG_MODE out while FOG_ENABLE stays TRUE.
    if (fogMode == 2)
        macros.emplace_back("FOG_MODE", "FOG_MODE_EXP");
    else if (fogMode == 3)
        macros.emplace_back("FOG_MODE", "FOG_MODE_EXP2");
    else if (fogMode == 4 || (chunkMaterial && fogMode == 1))
        macros.emplace_back("FOG_MODE", "FOG_MODE_LINEAR");
}

MacroList TerrainTechniqueMacros(int32_t fogMode, bool weather, bool lit) {
    MacroList macros;
    AddFogMacros(macros, fogMode != 1, fogMode, false);
    macros.emplace_back("WEATHER_ENABLE", TrueFalse(weather));
    macros.emplace_back("LIGHT_MAP_SWAP_CHANNEL", "FALSE");
    if (lit) {
        // Set replaces the WEATHER_ENABLE entry added above, where an append would leave two;
        // LIGHT_MAP_ENABLE is new here and is appended.
        Set(macros, "WEATHER_ENABLE", "TRUE");
        Set(macros, "LIGHT_MAP_ENABLE", "TRUE");
    }
    return macros;
}

MacroList ChunkMaterialMacros(const ChunkMaterialInputs& inputs, const std::function<bool(const char*)>& defines) {
    MacroList macros;
    char type[32];
    // One layer has its own name; three layers give TERRAIN_ALPHAMAP_3.
    if (inputs.layerCount == 1)
        std::snprintf(type, sizeof(type), "TERRAIN_SINGLE_LAYER");
    else
        std::snprintf(type, sizeof(type), "TERRAIN_ALPHAMAP_%d", inputs.layerCount);
    macros.emplace_back("TERRAIN_TECH_TYPE", type);
    macros.emplace_back("LIGHT_MAP_ENABLE", TrueFalse(inputs.lightMap));
    if (defines("USE_DYEING_COLOR")) {
        // All three components must exceed 0.99, so a dyeing of (1, 1, 0.5) turns the macro on.
        const bool undyed = inputs.dyeing[0] > kUndyed && inputs.dyeing[1] > kUndyed && inputs.dyeing[2] > kUndyed;
        macros.emplace_back("USE_DYEING_COLOR", TrueFalse(!undyed));
    }
    if (defines("SHADOW_MAP_ENABLE")) {
        macros.emplace_back("SHADOW_MAP_ENABLE", TrueFalse(inputs.shadows));
        // The soft variant is stated only when shadows are on.
        if (inputs.shadows)
            macros.emplace_back("SHADOW_MAP_ENABLE_SOFT", TrueFalse(inputs.softShadows));
    }
    AddFogMacros(macros, inputs.fog, inputs.fogMode, true);
    macros.emplace_back("LIT_ENABLE", TrueFalse(inputs.lit));
    macros.emplace_back("MERGE_TERRAIN", TrueFalse(inputs.merged));
    macros.emplace_back("WEATHER_ENABLE", TrueFalse(inputs.weather));
    macros.emplace_back("LIGHT_MAP_SWAP_CHANNEL", "FALSE");
    macros.emplace_back("PLATFORM", "PLATFORM_WIN32");
    return macros;
}

// Takes x first but prints y first: x 3, y -2 gives "terrain_-2_3". Two full-length integers still
// fit the 40 bytes.
std::string ChunkContextName(int32_t x, int32_t y) {
    char name[40];
    std::snprintf(name, sizeof(name), "terrain_%d_%d", y, x);
    return name;
}

}  // namespace zubo::terrain
