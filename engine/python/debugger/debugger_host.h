#pragma once

#include "engine/utils/zubo_config_item.h"

namespace zubo::python {

// "python"/"DebugPort": above 0, the host's socket debugger listens on that loopback port once
// the interpreter has started, and is updated every frame.
utils::ZuboConfigItem<int>& DebugPortOption();

}  // namespace zubo::python
