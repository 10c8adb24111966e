/*
 * Supplies the host's two entry points: one returns the module object with its script factory
 * installed, the other adds the script module and returns a record of callbacks that do nothing.
 */
#include "engine/terrain/python/terrain_plugin.h"

#include <Python.h>

#include <cstdint>

#include "engine/python/plugins/python_api.h"
#include "engine/terrain/python/terrain_script_factory.h"
#include "engine/terrain/python/terrain_script_module.h"
#include "engine/terrain/terrain_module.h"

namespace zubo::terrain {
namespace {

void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

// Static, since its address is handed to the caller.
PluginRecord g_record = {Frame, Shutdown};

}  // namespace

IModule* GetTerrainModule() {
    Module& module = Module::Instance();
    module.SetScriptFactory(static_cast<world::ITerrainScripts*>(&TerrainScriptFactory::Instance()));
    return &module;
}

void* InitTerrainPlugin(game::ScriptApiFunction api) {
    if (api == nullptr || api("PythonApi2.1") == nullptr)
        return nullptr;
    if (!InitTerrainScriptModule()) {
        // Failure is reported by null alone, so no exception may stay pending.
        PyErr_Clear();
        return nullptr;
    }
    return &g_record;
}

}  // namespace zubo::terrain
