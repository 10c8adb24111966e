/*
 * Makes script objects for scene terrains through one shared factory, created on first use.
 */
#include "engine/terrain/python/terrain_script_factory.h"

#include <Python.h>

#include "engine/terrain/i_terrain.h"
#include "engine/terrain/python/land_type.h"

namespace zubo::terrain {

TerrainScriptFactory& TerrainScriptFactory::Instance() {
    static TerrainScriptFactory factory;
    return factory;
}

PyObject* TerrainScriptFactory::CreateScriptObject(world::ISceneTerrain& sceneTerrain) {
    // The two interfaces are unrelated types, so only a dynamic_cast can cross between them; a
    // foreign terrain yields null.
    auto* terrain = dynamic_cast<ITerrain*>(&sceneTerrain);
    if (terrain == nullptr) {
        PyErr_SetString(PyExc_TypeError, "the scene's terrain is not a terrain of the terrain module");
        return nullptr;
    }
    return NewLand(*terrain);
}

}  // namespace zubo::terrain
