#include "engine/plugins/zbapp/zbapp_module.h"

#include <Python.h>

#include <cstdint>
#include <memory>

#include "engine/client/module_table.h"
#include "engine/plugins/zbapp/zbapp_log.h"
#include "engine/plugins/zbapp/zbapp_script_module.h"
#include "engine/python/plugins/python_api.h"

namespace zubo::app {

namespace {

Module* g_module = nullptr;

[[maybe_unused]] const bool g_inTable = client::EnterModule("zbapp.dll", &GetIntf, &InitPlugin);

void Frame(intptr_t) { ProcessAppEvents(); }
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

}  // namespace

bool Module::Init(IInterfaceMgr*) {
    AppLog().Install(std::make_shared<plugins::EngineLogInterface>());
    return true;
}

void Module::Prerelease() { ReleaseOrientCallback(); }

IModule* GetIntf() {
    static Module module;
    g_module = &module;
    return &module;
}

void* InitPlugin(game::ScriptApiFunction) {
    if (g_module == nullptr) {
        return nullptr;
    }
    if (!SetUpZBAppScriptSide()) {
        PyErr_Clear();
    }
    return &g_record;
}

}  // namespace zubo::app
