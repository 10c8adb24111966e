#pragma once

#include "engine/utils/zubo_config_item.h"

namespace zubo::utils {

// The utilities module's options of the section "profiling".
extern ZuboConfigItem<bool> memoryMonitorOption;
extern ZuboConfigItem<int> memoryProfilerOption;
extern ZuboConfigItem<bool> objectMemoryOption;

}  // namespace zubo::utils
