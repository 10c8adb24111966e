#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::world {

// The module table's entries of "world.dll": the world's module, which publishes the world's script types
// ("IWorldPython_1_0") beside the world once the world's own module has published the world, and the
// script plug-in entry, which creates the script module `world` once the module has started with a
// script host.
IModule* GetWorldScriptModule();
void* InitWorldPlugin(game::ScriptApiFunction api);

}  // namespace zubo::world
