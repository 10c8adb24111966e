#include "engine/utils/zubo_config_item.h"

namespace {

// The world module's declarations: shadow maps are on unless the configuration says otherwise.
zubo::utils::ZuboConfigItem<bool> enableShadowMap("render", "EnableShadowMap", true, "");
zubo::utils::ZuboConfigItem<bool> mergeStaticModel("world", "MergeStaticModel", true, "");
zubo::utils::ZuboConfigItem<bool> pixelDecal("world", "PixelDecal", true, "");

}  // namespace
