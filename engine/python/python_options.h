#pragma once

#include "engine/utils/zubo_config_item.h"

namespace zubo::python {

// The "python" section of the engine configuration, read by the host at start-up.
utils::ZuboConfigItem<int>& QnewFlagOption();
utils::ZuboConfigItem<bool>& ThreadEnableOption();
utils::ZuboConfigItem<bool>& OptimizeOption();

}  // namespace zubo::python
