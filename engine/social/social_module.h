#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::social {

// The engine module "social.dll": it publishes no interface; its script plug-in entry sets up the
// script module `social` over the platform channel. One instance per process, made on the first
// GetIntf. It sits above the client, whose SDK instance and window it reaches, and enters itself
// in the client's module table.
class Module final : public IModule {
public:
    bool Init(IInterfaceMgr*) override { return true; }
    // Looks up the script host and the client; true whether or not they are there.
    bool Start(IInterfaceMgr* registry) override;
    // Tears the script side down.
    void Prerelease() override;
    void Release() override {}
};

// The module table's entries: "GetIntf", and "init_plugin", which answers null until GetIntf has
// made the module.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::social
