#pragma once

namespace zubo {
class IModule;
}

namespace zubo::common {

// The log module's "GetIntf" entry: the one module object.
IModule* GetLogModule();

}  // namespace zubo::common
