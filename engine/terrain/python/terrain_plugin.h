#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::terrain {

// The module table's entries of "terrain.dll": the module object, and the script plug-in entry, which
// asks its lookup for "PythonApi2.1" and adds the module `terrain` (null when either fails).
IModule* GetTerrainModule();
void* InitTerrainPlugin(game::ScriptApiFunction api);

}  // namespace zubo::terrain
