/*
 * Connects the script module to the engine's plug-in loading: InitPlugin builds the module and
 * clears the exception of a failed build, so that none stays pending, then hands back a static
 * record whose two callbacks do nothing.
 */
#include "engine/battle/python/mapper_plugin.h"

#include <Python.h>

#include <cstdint>

#include "engine/python/i_python.h"
#include "engine/battle/python/mapper_module.h"
#include "engine/python/plugins/python_api.h"
#include "engine/utils/i_interface_mgr.h"

namespace zubo::mapper {
namespace {

void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

}  // namespace

bool Module::Init(IInterfaceMgr*) { return true; }

bool Module::Start(IInterfaceMgr* registry) {
    if (registry != nullptr) {
        registry->GetInterface(python::kPythonInterfaceName);
    }
    return true;
}

IModule* GetIntf() {
    static Module module;
    return &module;
}

void* InitPlugin(game::ScriptApiFunction) {
    if (!InitMapperModule()) {
        PyErr_Clear();
    }
    return &g_record;
}

}  // namespace zubo::mapper
