#include "engine/game/engine_interfaces.h"

#include <array>

#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/log_front.h"

namespace zubo {
namespace {

constexpr std::array<const char*, static_cast<size_t>(EngineInterface::kCount)> kNames = {
    "IClient_1.26",          "IGame_1.31",         "IGestureMgr_1.0",
    "COMMON_SETTING",        "ILog_1.6",           "IUtils_1.2",
    "IFileSystem_1.8",       "IResFileSystem_1.3", "IScriptFileSystem_1.3",
    "IFileSystemMgr",        "IAsyncLoader_1.2",   "IMemProfiler_1.0",
    "DriverService_Root",    "ID3DDevice_1.2",     "IRenderer_1.49",
    "IPython_1.15",          "IWorld_1.51",        "ISandbox_1.0",
    "IDevice_1.0",           "IAudio_1.16",        "IEventRecorder_1.0",
    "Terrain_2.5",           "Landscape_0.1",      "ICollision_1_9",
    "ICollision_Python_1_0", "IDetour_1_4",        "Nubel_0.1",
    "IMIRELUI_3.1.1",        "IVoice_1_0",         "IVideo_1.1",
};

std::array<void*, kNames.size()> g_interfaces{};

}  // namespace

const char* EngineInterfaceName(EngineInterface which) { return kNames[static_cast<size_t>(which)]; }

void FetchEngineInterfaces(IInterfaceMgr* registry) {
    for (size_t i = 0; i < kNames.size(); ++i)
        g_interfaces[i] = registry->GetInterface(kNames[i]);
    common::SetEngineLog(GetEngineInterface<common::ILog>(EngineInterface::kLog));
}

void SetEngineInterface(EngineInterface which, void* object) { g_interfaces[static_cast<size_t>(which)] = object; }

void ClearEngineInterfaces() { g_interfaces.fill(nullptr); }

void* GetEngineInterface(EngineInterface which) { return g_interfaces[static_cast<size_t>(which)]; }

}  // namespace zubo
