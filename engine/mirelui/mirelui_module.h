#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::mirelui {

// The engine module "mirelui.dll": Init publishes the UI object ("IMIRELUI_3.1.1"), Start names the
// UI's log channel and looks up the services the UI uses, Prerelease shuts the UI down. Its
// plug-in entry adds the script module "mirelui" while the UI object exists. One instance per
// process.
class Module final : public IModule {
public:
    static Module& Instance();

    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override;
    void Release() override;

private:
    Module() = default;
};

// The module table's entries.
IModule* GetMirelUIModule();
void* InitMirelUIPlugin(game::ScriptApiFunction api);

// The world's script service ("IWorldPython_1_0") as Start found it, for the bindings that attach
// world scenes to the UI; null before Start or without the world.
void* WorldScriptService();

}  // namespace zubo::mirelui
