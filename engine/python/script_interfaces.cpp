/*
 * Looks up a fixed set of engine interfaces by name and keeps the pointers in a table indexed by
 * ScriptInterface. FetchScriptInterfaces fills the table, and until it has run the getters return
 * null.
 */
#include "engine/python/script_interfaces.h"

#include <Python.h>

#include <array>
#include <cstddef>

#include "engine/utils/i_interface_mgr.h"

namespace zubo::python {
namespace {

// The order must match the ScriptInterface enumerators, which index this array directly. A surplus
// name fails to compile, but a missing one leaves a null at the end.
constexpr std::array<const char*, static_cast<size_t>(ScriptInterface::kCount)> kNames = {
    "IClient_1.26",       "IGame_1.31",     "IResFileSystem_1.3", "IFileSystem_1.8",       "IAsyncLoader_1.2",
    "IEventRecorder_1.0", "IUtils_1.2",     "IPerfSystem_1.0",    "IMemProfiler_1.0",      "ILog_1.6",
    "ID3DDriver_1.0",     "ID3DDevice_1.2", "IRenderer_1.49",     "IWorld_1.51",           "IAudio_1.16",
    "ICollision_1_9",     "IDetour_1_4",    "IFileSystemMgr",     "IScriptFileSystem_1.3",
};

std::array<void*, kNames.size()> g_interfaces{};
IInterfaceMgr* g_registry = nullptr;

}  // namespace

const char* ScriptInterfaceName(ScriptInterface which) { return kNames[static_cast<size_t>(which)]; }

void FetchScriptInterfaces(IInterfaceMgr* registry) {
    g_registry = registry;
    for (size_t i = 0; i < kNames.size(); ++i) {
        // Fetching again overwrites every slot, so a null registry clears the table.
        g_interfaces[i] = registry != nullptr ? registry->GetInterface(kNames[i]) : nullptr;
    }
}

void* GetScriptInterface(ScriptInterface which) { return g_interfaces[static_cast<size_t>(which)]; }

void* RequireScriptInterface(ScriptInterface which) {
    void* found = GetScriptInterface(which);
    if (found == nullptr) {
        PyErr_Format(PyExc_RuntimeError, "%s is not available", ScriptInterfaceName(which));
    }
    return found;
}

IInterfaceMgr* GetScriptRegistry() { return g_registry; }

}  // namespace zubo::python
