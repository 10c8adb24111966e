#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::mapper {

// The engine module "c_mapper.dll": it publishes nothing, and its script plug-in entry adds the
// module `mapper` to the interpreter. One instance per process, made on the first GetIntf.
class Module final : public IModule {
public:
    // Always true.
    bool Init(IInterfaceMgr* registry) override;
    // Looks the script host up; true whether or not it is there.
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override {}
    void Release() override {}
};

// The module table's entries: "GetIntf" and "init_plugin", which sets the script module up and
// answers the same plug-in record on every call, whatever the set-up gave.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::mapper
