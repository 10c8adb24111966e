/*
 * Connects the script host to the engine's module life cycle. Init publishes the host and the
 * value factory, Start looks up the interfaces that other modules offer, and the two release steps
 * pass straight to the host. The interpreter itself is not started here.
 */
#include "engine/python/python_module.h"

#include "engine/game/engine_interfaces.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/python/host_extensions.h"
#include "engine/python/i_script_factory.h"
#include "engine/python/python.h"
#include "engine/python/python_factory.h"
#include "engine/python/script_interfaces.h"
#include "engine/utils/exception_handlers.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::python {

bool PythonModule::Init(IInterfaceMgr* registry) {
    common::AttachExceptDumper(registry);
    // If no log is registered under this name, the host's GetLog falls back to the engine-wide
    // one.
    Python::Instance().SetLog(static_cast<common::ILog*>(registry->GetInterface("ILog_1.6")));
    registry->RegisterInterface(kPythonInterfaceName, static_cast<IPython*>(&Python::Instance()));
    // The sandbox is optional: its getter has to be installed before Init runs, or the interface
    // is not published.
    if (GetHostExtensions().getSandbox != nullptr) {
        registry->RegisterInterface("ISandbox_1.0", GetHostExtensions().getSandbox());
    }
    script::SetScriptFactory(&PythonFactory::Instance());
    return true;
}

bool PythonModule::Start(IInterfaceMgr* registry) {
    FetchEngineInterfaces(registry);
    FetchScriptInterfaces(registry);
    // Depends on the fetch above, which must therefore come first.
    Python::Instance().SetAudioAvailable(GetScriptInterface(ScriptInterface::kAudio) != nullptr);
    // Even the fallback log can be missing, so the channels are named only when there is one.
    if (common::ILog* log = Python::Instance().GetLog()) {
        log->SetChannelName(Python::kPythonChannel, "PYTHON");
        log->SetChannelName(Python::kScriptChannel, "SCRIPT");
    }
    return true;
}

void PythonModule::Prerelease() { Python::Instance().Prerelease(); }

void PythonModule::Release() { Python::Instance().Release(); }

IModule* GetIntf() {
    static PythonModule module;
    return &module;
}

}  // namespace zubo::python
