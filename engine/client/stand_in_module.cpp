/*
 * Gives a script plug-in entry that ignores its argument and returns null.
 */
#include "engine/client/stand_in_module.h"

namespace zubo::client {

void* StandInInitPlugin(game::ScriptApiFunction) { return nullptr; }

}  // namespace zubo::client
