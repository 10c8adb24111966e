#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/game/i_library_mgr.h"

namespace zubo {
class IInterfaceMgr;
class IModule;
}  // namespace zubo

namespace zubo::game {

// Loads the engine's libraries by name and takes their modules through initialise, start,
// pre-release and release, handing each module the registry. Main thread only.
class LibraryMgr final : public ILibraryMgr {
public:
    // Over the process-wide registry.
    static LibraryMgr& Instance();

    explicit LibraryMgr(IInterfaceMgr* registry);
    // Destroys what is still loaded without releasing the modules.
    ~LibraryMgr() override;
    LibraryMgr(const LibraryMgr&) = delete;
    LibraryMgr& operator=(const LibraryMgr&) = delete;

    ILibraryLoader* Init(const char* name, bool callModule) override;
    void SetSearchPath(const char* path) override;
    void Unload(const char* name, bool callModule) override;
    ILibraryLoader* Load(const char* name, GetIntfFunction getIntf, InitPluginFunction initPlugin) override;

    bool Start(const char* name, bool callModule);
    void Prerelease(const char* name);
    // Every library in ascending order of id, "audio.dll" last.
    void ReleaseAll();

    // Looked up by the name as given, as Prerelease and Unload do.
    ILibraryLoader* Find(const char* name) const;
    size_t Count() const { return libraries.size(); }
    const char* SearchPath() const { return searchPath; }
    IInterfaceMgr* Registry() const { return registry; }

private:
    static IModule* ModuleOf(ILibraryLoader* library);
    void ReleaseLibrary(std::unique_ptr<ILibraryLoader> library, bool callModule);
    void Remove(ILibraryLoader* library);

    IInterfaceMgr* registry;
    std::map<uint32_t, std::unique_ptr<ILibraryLoader>> libraries;
    char searchPath[260] = {};
};

}  // namespace zubo::game
