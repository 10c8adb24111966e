/*
 * Ties the UI to the engine's module life cycle and to the interpreter's plug-in entry. Init
 * registers the UI object and then configures it with the same registry; Start fetches the
 * services that other code reads later through globals, and Release clears the script host that
 * Start set. The plug-in entry is a separate path that builds the script module and hands back a
 * static record of callbacks.
 */
#include "engine/mirelui/mirelui_module.h"

#include <Python.h>

#include <cstdint>

#include "engine/game/engine_interfaces.h"
#include "engine/mirelui/mirel_ui.h"
#include "engine/mirelui/mirelui_script.h"
#include "engine/pymirel/cc/cc_loader_callback.h"
#include "engine/pymirel/pymirel_callback.h"
#include "engine/python/i_python.h"
#include "engine/python/plugins/python_api.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/i_log.h"

namespace zubo::mirelui {
namespace {

void* g_worldScripts = nullptr;

void Frame(intptr_t) {}
// Before the interpreter ends: background loads that never finish let go of their callbacks.
void Shutdown(intptr_t) { pymirel::ReleasePendingLoadCallbacks(); }

PluginRecord g_record = {Frame, Shutdown};

}  // namespace

Module& Module::Instance() {
    static Module module;
    return module;
}

bool Module::Init(IInterfaceMgr* registry) {
    MirelUI& ui = MirelUI::Instance();
    registry->RegisterInterface("IMIRELUI_3.1.1", static_cast<IMirelUI*>(&ui));
    ui.Configure(registry);
    return true;
}

bool Module::Start(IInterfaceMgr* registry) {
    FetchEngineInterfaces(registry);
    if (auto* log = GetEngineInterface<common::ILog>(EngineInterface::kLog)) {
        log->SetChannelName(kUILogChannel, "MIRELUI");
    }
    g_worldScripts = registry->GetInterface("IWorldPython_1_0");
    pymirel::SetScriptHost(static_cast<python::IPython*>(registry->GetInterface(python::kPythonInterfaceName)));
    return true;
}

void Module::Prerelease() { MirelUI::Instance().Shutdown(); }

void Module::Release() {
    MirelUI::Instance().Release();
    // Cleared only after the UI has released its own state, so that release still runs with the
    // script host in place.
    pymirel::SetScriptHost(nullptr);
}

IModule* GetMirelUIModule() { return &Module::Instance(); }

void* InitMirelUIPlugin(game::ScriptApiFunction) {
    if (!InitMirelUIScriptModule()) {
        // A failed script module does not stop the plug-in: the pending Python exception is
        // dropped so that it cannot surface in unrelated script code.
        PyErr_Clear();
    }
    return &g_record;
}

void* WorldScriptService() { return g_worldScripts; }

}  // namespace zubo::mirelui
