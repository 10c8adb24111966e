#include <cstdint>

#include "engine/python/plugins/python_api.h"
#include "engine/world/world_module.h"
#include "engine/world/world_services.h"

namespace zubo::world {
namespace {

void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

plugin::MethodDef g_noFunctions[] = {{nullptr, nullptr, 0, nullptr}};

}  // namespace

void* InitWorldPlugin(game::ScriptApiFunction api) {
    const WorldServices& services = GetWorldServices();
    if (!services.started || services.python == nullptr || api == nullptr)
        return nullptr;
    auto* table = static_cast<python_api_2_1*>(api("PythonApi2.1"));
    if (table == nullptr)
        return nullptr;
    // The world bindings fill the module; without them it stays empty.
    if (table->Py_InitModule4_("world", g_noFunctions, nullptr, nullptr, plugin::kModuleApiVersion) == nullptr) {
        table->PyErr_Clear_();
        return nullptr;
    }
    return &g_record;
}

}  // namespace zubo::world
