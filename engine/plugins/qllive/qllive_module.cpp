#include "engine/plugins/qllive/qllive_module.h"

#include <Python.h>

#include <cstdint>
#include <memory>

#include "engine/client/module_table.h"
#include "engine/plugins/qllive/qllive_log.h"
#include "engine/plugins/qllive/qllive_script_module.h"
#include "engine/python/plugins/python_api.h"

namespace zubo::qllive {

namespace {

Module* g_module = nullptr;

[[maybe_unused]] const bool g_inTable = client::EnterModule("zbqllive.dll", &GetIntf, &InitPlugin);

void Frame(intptr_t) { DeliverQLLiveEvents(); }
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

}  // namespace

bool Module::Init(IInterfaceMgr*) {
    QLLiveLog().Install(std::make_shared<plugins::EngineLogInterface>());
    return true;
}

void Module::Prerelease() { ReleaseQLLivePlayers(); }

IModule* GetIntf() {
    static Module module;
    g_module = &module;
    return &module;
}

void* InitPlugin(game::ScriptApiFunction) {
    if (g_module == nullptr) {
        return nullptr;
    }
    if (!SetUpQLLiveScriptSide()) {
        PyErr_Clear();
    }
    return &g_record;
}

}  // namespace zubo::qllive
