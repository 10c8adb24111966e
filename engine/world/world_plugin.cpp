/*
 * Starts the script module once the world module has started with a script host, and returns a
 * record of two callbacks that do nothing. Any failure yields null.
 */
#include <cstdint>

#include "engine/python/plugins/python_api.h"
#include "engine/world/py_world_module.h"
#include "engine/world/world_module.h"
#include "engine/world/world_services.h"

namespace zubo::world {
namespace {

void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

}  // namespace

void* InitWorldPlugin(game::ScriptApiFunction api) {
    const WorldServices& services = GetWorldServices();
    if (!services.started || services.python == nullptr || api == nullptr)
        return nullptr;
    auto* table = static_cast<python_api_2_1*>(api("PythonApi2.1"));
    if (table == nullptr)
        return nullptr;
    if (!InitWorldModule()) {
        // Clears the failed import's exception so that it does not surface in the caller.
        table->PyErr_Clear_();
        return nullptr;
    }
    return &g_record;
}

}  // namespace zubo::world
