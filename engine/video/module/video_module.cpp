/*
 * Connects the video manager to the engine's module life cycle: Init registers the interfaces,
 * Start fetches the engine's own and the script host, and Prerelease destroys the remaining
 * players. InitPlugin hands the host stored by Start to the script module, so it belongs after
 * Start.
 */
#include "engine/video/module/video_module.h"

#include <Python.h>

#include "engine/game/engine_interfaces.h"
#include "engine/python/plugins/idle_plugin_record.h"
#include "engine/utils/exception_handlers.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/i_log.h"
#include "engine/video/module/video.h"
#include "engine/video/module/video_script_module.h"

namespace zubo::video {
namespace {

constexpr int32_t kVideoChannel = 27;

// "IPyVideo_1_0" names an object with nothing in it.
struct PyVideo {};
PyVideo g_pyVideo;

Module* g_module = nullptr;
python::IPython* g_scriptHost = nullptr;

}  // namespace

bool Module::Init(IInterfaceMgr* registry) {
    common::AttachExceptDumper(registry);
    // The registry takes an untyped pointer, so the cast to IVideo* comes first: whoever casts it
    // back to IVideo* then gets the right address.
    registry->RegisterInterface("IVideo_1.1", static_cast<IVideo*>(&Video::Instance()));
    registry->RegisterInterface("IPyVideo_1_0", &g_pyVideo);
    return true;
}

bool Module::Start(IInterfaceMgr* registry) {
    FetchEngineInterfaces(registry);
    if (auto* log = GetEngineInterface<common::ILog>(EngineInterface::kLog)) {
        log->SetChannelName(kVideoChannel, "VIDEO");
    }
    g_scriptHost = static_cast<python::IPython*>(registry->GetInterface("IPython_1.15"));
    return true;
}

void Module::Prerelease() { Video::Instance().Shutdown(); }

IModule* GetIntf() {
    static Module module;
    g_module = &module;
    return &module;
}

void* InitPlugin(game::ScriptApiFunction api) {
    if (g_module == nullptr || api == nullptr || api("PythonApi2.1") == nullptr) {
        return nullptr;
    }
    if (!CreateVideoScriptModule(g_scriptHost)) {
        // The failure is reported by the null result alone, with no exception left pending in the
        // interpreter.
        PyErr_Clear();
        return nullptr;
    }
    return IdlePluginRecord();
}

}  // namespace zubo::video
