/*
 * Checks the macro lists that terrain techniques and chunk materials are built with, and the names
 * given to chunk draw items. The list builders are called with plain inputs, without a device, and
 * ValueOf then looks up single macros in the result. It tells an absent macro from one set to
 * FALSE, a difference several tests depend on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/terrain/terrain_macros.h"

namespace zubo::terrain {
namespace {

// The loop runs to the end, so the last entry of a name wins and a duplicate does not show here.
std::string ValueOf(const MacroList& macros, const std::string& name) {
    std::string value = "<absent>";
    for (const auto& [key, set] : macros) {
        if (key == name)
            value = set;
    }
    return value;
}

TEST(TerrainMacrosTest, TheTerrainTechniqueFollowsTheScenesFog) {
    struct Case {
        int32_t mode;
        const char* enable;
        const char* fogMode;
    };
    // Mode 5 turns fog on without naming a fog mode, so the two macros are checked apart.
    const Case cases[] = {{1, "FALSE", "<absent>"},
                          {2, "TRUE", "FOG_MODE_EXP"},
                          {3, "TRUE", "FOG_MODE_EXP2"},
                          {4, "TRUE", "FOG_MODE_LINEAR"},
                          {5, "TRUE", "<absent>"}};
    for (const Case& c : cases) {
        const MacroList macros = TerrainTechniqueMacros(c.mode, false, false);
        EXPECT_EQ(ValueOf(macros, "FOG_ENABLE"), c.enable) << c.mode;
        EXPECT_EQ(ValueOf(macros, "FOG_MODE"), c.fogMode) << c.mode;
    }
    const MacroList lit = TerrainTechniqueMacros(1, false, true);
    EXPECT_EQ(ValueOf(lit, "WEATHER_ENABLE"), "TRUE");
    EXPECT_EQ(ValueOf(lit, "LIGHT_MAP_ENABLE"), "TRUE");
    // A second WEATHER_ENABLE entry would pass ValueOf unseen but make the size 5.
    EXPECT_EQ(lit.size(), 4u) << "the weather switch is set once";
    EXPECT_EQ(ValueOf(TerrainTechniqueMacros(1, false, false), "WEATHER_ENABLE"), "FALSE");
}

TEST(TerrainMacrosTest, ChunkMaterialsDyeingShadowsAndAbsentMacros) {
    const auto definesAll = [](const char*) { return true; };
    ChunkMaterialInputs inputs;
    // The limit for dyeing lies between the two values: 0.995 still counts as undyed, 0.99 as
    // dyed.
    inputs.dyeing[2] = 0.995f;
    EXPECT_EQ(ValueOf(ChunkMaterialMacros(inputs, definesAll), "USE_DYEING_COLOR"), "FALSE");
    inputs.dyeing[2] = 0.99f;
    EXPECT_EQ(ValueOf(ChunkMaterialMacros(inputs, definesAll), "USE_DYEING_COLOR"), "TRUE");
    inputs.layerCount = 3;
    inputs.shadows = true;
    inputs.fog = true;
    // Fog modes are numbered differently here: 1 is linear fog, while for the technique above it
    // means no fog.
    inputs.fogMode = 1;
    const MacroList macros = ChunkMaterialMacros(inputs, definesAll);
    EXPECT_EQ(ValueOf(macros, "TERRAIN_TECH_TYPE"), "TERRAIN_ALPHAMAP_3");
    EXPECT_EQ(ValueOf(macros, "SHADOW_MAP_ENABLE_SOFT"), "FALSE");
    EXPECT_EQ(ValueOf(macros, "FOG_MODE"), "FOG_MODE_LINEAR");
    EXPECT_EQ(ValueOf(macros, "PLATFORM"), "PLATFORM_WIN32");
    // A macro the predicate denies is left out of the list, not set to FALSE.
    const MacroList plain = ChunkMaterialMacros(inputs, [](const char*) { return false; });
    EXPECT_EQ(ValueOf(plain, "USE_DYEING_COLOR"), "<absent>");
    EXPECT_EQ(ValueOf(plain, "SHADOW_MAP_ENABLE"), "<absent>");
    inputs.layerCount = 1;
    EXPECT_EQ(ValueOf(ChunkMaterialMacros(inputs, definesAll), "TERRAIN_TECH_TYPE"), "TERRAIN_SINGLE_LAYER");
}

TEST(TerrainMacrosTest, ChunkDrawItemsAreNamedRowFirst) { EXPECT_EQ(ChunkContextName(3, 5), "terrain_5_3"); }

}  // namespace
}  // namespace zubo::terrain
