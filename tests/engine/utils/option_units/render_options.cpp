#include "engine/utils/zubo_config_item.h"

namespace {

// The renderer's declaration of the same key: shadow maps are off unless the configuration
// says otherwise.
zubo::utils::ZuboConfigItem<bool> enableShadowMap("render", "EnableShadowMap", false, "");
zubo::utils::ZuboConfigItem<bool> useD3D9("render", "UseD3D9", false, "");

}  // namespace
