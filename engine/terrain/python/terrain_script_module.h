#pragma once

namespace zubo::terrain {

// Adds the module `terrain` ("terrain manager", no functions) with its type land; false with the
// script exception set.
bool InitTerrainScriptModule();

}  // namespace zubo::terrain
