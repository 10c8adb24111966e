#pragma once

#include "engine/collision/interface/i_collision.h"
#include "engine/terrain/terrain_module_values.h"

namespace zubo::terrain::testing {

// The terrain module's collision system while a test runs.
struct CollisionScope {
    explicit CollisionScope(collision::ICollision* system) { GetTerrainModuleValues().collision = system; }
    ~CollisionScope() { GetTerrainModuleValues() = {}; }
};

}  // namespace zubo::terrain::testing
