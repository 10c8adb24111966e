#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::qlmini {

// The engine module "verivi.dll": publishes the mini application as "IVERIVI0_1" and, through
// its script plug-in entry, the script module `verivi`. One instance per process, made on the
// first GetIntf.
class Module final : public IModule {
public:
    // Registers the interface; always true.
    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr*) override { return true; }
    void Prerelease() override {}
    void Release() override;
};

// The module table's entries: "GetIntf", and "init_plugin", which answers null until GetIntf has
// made the module.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::qlmini
