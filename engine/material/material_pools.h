#pragma once

#include "engine/material/material.h"
#include "engine/utils/block_pool.h"

namespace zubo::render {

// The pools of the material manager's objects.
inline constexpr uint32_t kMaterialSlotsPerBlock = 256;
using MaterialPool = BlockPool<Material, kMaterialSlotsPerBlock>;
using MaterialInstancePool = BlockPool<MaterialInstance, kMaterialSlotsPerBlock>;

}  // namespace zubo::render
