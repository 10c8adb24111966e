/*
 * Publishes the VERivi singleton as an engine interface and adds its script module when the
 * plug-in entry is called. GetIntf has to run before InitPlugin, which otherwise returns null.
 */
#include "engine/verivi/verivi_module.h"

#include <Python.h>

#include "engine/python/plugins/python_api.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/verivi/verivi.h"
#include "engine/verivi/verivi_script_module.h"

namespace zubo::qlmini {
namespace {

void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};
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
    // A script module that cannot be made is no failure here: the pending exception is cleared and
    // the record returned.
    if (!CreateVeriviScriptModule()) {
        PyErr_Clear();
    }
    return &g_record;
}

}  // namespace zubo::qlmini
