/*
 * Declares the height-field switch, off by default; Module::Start reads it and narrows it by the
 * collision system it finds.
 */
#include "engine/terrain/terrain_options.h"

#include "engine/utils/zubo_config_item.h"

namespace zubo::terrain {
namespace {

utils::ZuboConfigItem<bool> g_useHeightFieldTerrainShape("world", "UseHeightFieldTerrainShape", false,
                                                         utils::kUndocumentedOption);

}  // namespace

bool ReadUseHeightFieldTerrainShape() { return g_useHeightFieldTerrainShape.value; }

}  // namespace zubo::terrain
