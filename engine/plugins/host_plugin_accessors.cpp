/*
 * Hands out one shared plug-in by reference, so assigning to the result replaces it for later
 * callers.
 */
#include "engine/plugins/host_plugin_accessors.h"

#include "engine/plugins/module_host_plugin.h"

namespace zubo::qllive {

std::shared_ptr<win32::IPlugin>& ZBQLLivePlugin() {
    static std::shared_ptr<win32::IPlugin> plugin = std::make_shared<plugins::ModuleHostPlugin>("qllive");
    return plugin;
}

}  // namespace zubo::qllive
