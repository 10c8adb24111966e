#pragma once

namespace zubo {
class IInterfaceMgr;
}

namespace zubo::python {

// The engine interfaces the script modules use, in the order the host looks them up.
enum class ScriptInterface : int {
    kClient,
    kGame,
    kResFileSystem,
    kFileSystem,
    kAsyncLoader,
    kEventRecorder,
    kUtils,
    kPerfSystem,
    kMemProfiler,
    kLog,
    kD3DDriver,
    kD3DDevice,
    kRenderer,
    kWorld,
    kAudio,
    kCollision,
    kDetour,
    kFileSystemMgr,
    kScriptFileSystem,
    kCount
};

const char* ScriptInterfaceName(ScriptInterface which);

// Keeps the registry and each interface it has (null for names nobody published).
void FetchScriptInterfaces(IInterfaceMgr* registry);

void* GetScriptInterface(ScriptInterface which);
// As GetScriptInterface, but null after raising RuntimeError "<interface name> is not available"
// when nobody published it. Interpreter lock held.
void* RequireScriptInterface(ScriptInterface which);
IInterfaceMgr* GetScriptRegistry();

}  // namespace zubo::python
