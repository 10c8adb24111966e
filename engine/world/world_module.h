#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::world {

// The engine module "world.dll": publishes the world ("IWorld_1.51") and the world's script types
// ("IWorldPython_1_0"), copies the world's options and looks up the services the world uses. One
// instance per process.
class Module final : public IModule {
public:
    static Module& Instance();

    // Always true.
    bool Init(IInterfaceMgr* registry) override;
    // False when the asynchronous loader, the game or the resource file system is missing.
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override;
    void Release() override;

private:
    Module() = default;
};

// The module table's entries: the module, and the script plug-in entry, which creates the script
// module `world` once the module has started with a script host.
IModule* GetWorldModule();
void* InitWorldPlugin(game::ScriptApiFunction api);

}  // namespace zubo::world
