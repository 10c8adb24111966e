#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::qllive {

// The engine module "zbqllive.dll": it publishes no interface; its Init installs the module's log, and
// its script plug-in entry sets up the script module `qllive` and hands the script host the hook that
// delivers the players' events each frame. One instance per process, made on the first GetIntf. It
// enters itself in the client's module table.
class Module final : public IModule {
public:
    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr*) override { return true; }
    // Lets every player's callbacks and provider object go while the interpreter still runs.
    void Prerelease() override;
    void Release() override {}
};

// The module table's entries: "GetIntf", and "init_plugin", which answers null until GetIntf has
// made the module.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::qllive
