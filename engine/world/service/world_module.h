#pragma once

#include "engine/game/i_module.h"

namespace zubo::world {

// The engine module "world.dll": publishes the world ("IWorld_1.51"), copies the world's options and
// looks up the services the world uses. One instance per process; the module table starts it through
// the world's script module, which publishes the script types beside it.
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

IModule* GetWorldModule();

}  // namespace zubo::world
