#pragma once

#include "engine/game/i_module.h"

namespace zubo::terrain {

// The engine module "terrain.dll": it publishes the terrain system ("Terrain_2.5") and the script
// factory ("TerrainPython_1_0") and opens the TERRAIN log channel. One instance per process.
class Module final : public IModule {
public:
    static Module& Instance();

    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override;
    void Release() override;

    // What Init registers as "TerrainPython_1_0"; the script module sets it before the module starts.
    void SetScriptFactory(void* factory) { scriptFactory = factory; }

private:
    Module() = default;

    void* scriptFactory = nullptr;
};

}  // namespace zubo::terrain
