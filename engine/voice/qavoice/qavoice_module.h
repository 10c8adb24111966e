#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::qavoice {

// The engine module "qavoice.dll": publishes the voice-chat bridge ("ICQAVOICE_0_1") and, through its
// script plug-in entry, the script module `qavoice`. One instance per process, made on the first
// GetIntf. It sits above the client, whose window it hands its listener, and enters itself in the
// client's module table.
class Module final : public IModule {
public:
    // Registers the bridge; always true.
    bool Init(IInterfaceMgr* registry) override;
    // Looks up the script host and the client; true whether or not they are there.
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override {}
    void Release() override {}
};

// The module table's entries: "GetIntf", and "init_plugin", which answers null until GetIntf has
// made the module.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::qavoice
