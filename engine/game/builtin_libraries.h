#pragma once

#include "engine/game/i_library_loader.h"

namespace zubo::game {

// The libraries that are never read from disk: any name beginning with "utils.dll" or
// "log.dll" (letter case ignored) is the utilities module or the log module. Their modules sit
// in libraries above this one, so the program's loader binds them here before anything loads.
enum class BuiltinLibrary { kUtils, kLog };

void SetBuiltinLibrary(BuiltinLibrary which, GetIntfFunction getIntf);
// Null while nothing is bound.
GetIntfFunction GetBuiltinLibrary(BuiltinLibrary which);

}  // namespace zubo::game
