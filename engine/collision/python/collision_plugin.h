#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::collision {

// "collision.dll" as the module table holds it: the collision module, which also publishes the script
// bridge "ICollision_Python_1_0" from its Init, and the script plug-in entry that makes the module
// `collision` (null when the script host was not found at start or the module cannot be made).
IModule* GetCollisionScriptModule();
void* InitCollisionPlugin(game::ScriptApiFunction api);

}  // namespace zubo::collision
