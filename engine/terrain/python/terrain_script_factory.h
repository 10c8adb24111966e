#pragma once

#include "engine/world/space/i_terrain_module.h"

namespace zubo::terrain {

// "TerrainPython_1_0": terrain.land objects for the scenes' terrains.
class TerrainScriptFactory final : public world::ITerrainScripts {
public:
    static TerrainScriptFactory& Instance();

    // Null with TypeError for a terrain that is not this module's.
    PyObject* CreateScriptObject(world::ISceneTerrain& terrain) override;
};

}  // namespace zubo::terrain
