#pragma once

namespace zubo {
class IModule;
}

namespace zubo::utils {

// The "GetIntf" entry of "utils.dll": the one module object.
IModule* GetUtilsModule();

}  // namespace zubo::utils
