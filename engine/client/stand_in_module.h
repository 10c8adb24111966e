#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::client {

// The module of a table entry whose subsystem is not built yet: it publishes nothing, needs
// nothing, and so initialises and starts successfully.
class StandInModule final : public IModule {
public:
    bool Init(IInterfaceMgr*) override { return true; }
    bool Start(IInterfaceMgr*) override { return true; }
    void Prerelease() override {}
    void Release() override {}
};

// A distinct stand-in for each table slot.
template <int Slot>
IModule* GetStandInModule() {
    static StandInModule module;
    return &module;
}

// A script plug-in entry with nothing to add to the interpreter.
void* StandInInitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::client
