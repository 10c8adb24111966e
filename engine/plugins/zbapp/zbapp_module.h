#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::app {

// The engine module "zbapp.dll": it publishes no interface; its Init installs the module's log, and its
// script plug-in entry sets up the script module `zbapp` and hands the script host the hook that
// delivers the orientation plug-in's events each frame. One instance per process, made on the first
// GetIntf. It enters itself in the client's module table.
class Module final : public IModule {
public:
    bool Init(IInterfaceMgr* registry) override;
    // Needs no other module's interface: the game window is found by its handle.
    bool Start(IInterfaceMgr*) override { return true; }
    // Lets the orientation callback go while the interpreter still runs.
    void Prerelease() override;
    void Release() override {}
};

// The module table's entries: "GetIntf", and "init_plugin", which answers null until GetIntf has made
// the module.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::app
