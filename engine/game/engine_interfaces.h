#pragma once

namespace zubo {

class IInterfaceMgr;

// The engine-wide services, in the order FetchEngineInterfaces looks them up.
enum class EngineInterface : int {
    kClient,
    kGame,
    kGestureMgr,
    kCommonSetting,
    kLog,
    kUtils,
    kFileSystem,
    kResFileSystem,
    kScriptFileSystem,
    kFileSystemMgr,
    kAsyncLoader,
    kMemProfiler,
    kDriverServiceRoot,
    kD3DDevice,
    kRenderer,
    kPython,
    kWorld,
    kSandbox,
    kDevice,
    kAudio,
    kEventRecorder,
    kTerrain,
    kLandscape,
    kCollision,
    kCollisionPython,
    kDetour,
    kNubel,
    kMirelUI,
    kVoice,
    kVideo,
    kCount
};

// Registered name of each engine-wide service.
const char* EngineInterfaceName(EngineInterface which);

// Looks every engine-wide service up in the registry and keeps the answers (null for names
// nobody published); a later call replaces them. The log answer becomes the engine-wide log.
void FetchEngineInterfaces(IInterfaceMgr* registry);

// Replaces one engine-wide pointer (the loader keeps the utilities this way).
void SetEngineInterface(EngineInterface which, void* object);

// Sets every engine-wide pointer to null; the engine-wide log stays as it is.
void ClearEngineInterfaces();

// The pointer the last FetchEngineInterfaces stored; the caller knows the type it published.
void* GetEngineInterface(EngineInterface which);

template <typename T>
T* GetEngineInterface(EngineInterface which) {
    return static_cast<T*>(GetEngineInterface(which));
}

}  // namespace zubo
