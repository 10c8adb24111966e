#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::video {

// The engine module "video.dll": publishes the video manager as "IVideo_1.1" (and the empty
// "IPyVideo_1_0"), and through its script plug-in entry the script module `video`. Its pre-release
// destroys every player still alive. One instance per process, made on the first GetIntf.
class Module final : public IModule {
public:
    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override;
    void Release() override {}
};

// The module table's entries: "GetIntf", and "init_plugin", which answers null until the module
// has started or when the script API table is missing.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::video
