#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::collision_2d {

// The engine module "collision_2d.dll": it publishes and needs nothing, and its script plug-in
// entry adds the module `collision_2d` to the interpreter. One instance per process.
class Module final : public IModule {
public:
    bool Init(IInterfaceMgr*) override { return true; }
    bool Start(IInterfaceMgr*) override { return true; }
    void Prerelease() override {}
    void Release() override {}
};

// The module table's entries: "GetIntf" and "init_plugin", which ignores its argument, sets the
// script module up and answers the same plug-in record on every call.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::collision_2d
