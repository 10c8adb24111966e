#include "engine/qllib/verivi/verivi_module.h"

#include <Python.h>

#include "engine/python/plugins/idle_plugin_record.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/qllib/verivi/verivi.h"
#include "engine/qllib/verivi/verivi_script_module.h"

namespace zubo::qlmini {
namespace {

Module* g_module = nullptr;

}  // namespace

bool Module::Init(IInterfaceMgr* registry) {
    if (registry != nullptr) {
        registry->RegisterInterface(kVeriviInterfaceName, static_cast<IVERivi*>(&VERivi::Instance()));
    }
    return true;
}

void Module::Release() { VERivi::Instance().Release(); }

IModule* GetIntf() {
    static Module module;
    g_module = &module;
    return &module;
}

void* InitPlugin(game::ScriptApiFunction) {
    if (g_module == nullptr) {
        return nullptr;
    }
    if (!CreateVeriviScriptModule()) {
        PyErr_Clear();
    }
    return IdlePluginRecord();
}

}  // namespace zubo::qlmini
