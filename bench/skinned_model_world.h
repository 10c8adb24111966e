#pragma once
// The world a skinned-model benchmark loads its models in: the resource file system over the given
// folders, the skeletal mesh and animation loaders, a fixed 10 ms frame; torn down after the benchmark
// has released its models, so that the next benchmark starts from nothing.
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/utils/frame_time_control.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model_objects/model_factory.h"

namespace zubo::bench {

class SkinnedModelWorld {
public:
    explicit SkinnedModelWorld(std::initializer_list<const char*> folders) {
        std::vector<filesystem::ZBFileLoaderDesc> descs;
        for (const char* folder : folders)
            descs.push_back({"os", "discrete", folder, 0});
        game::FileSystem::Res().Renew()->Init("", descs);
        files = std::make_unique<game::ResFileSystem>(game::FileSystem::Res());
        files->SetCacheEnabled(false);
        SetEngineInterface(EngineInterface::kResFileSystem, files.get());
        world::RegisterSkelAnimsData();
        world::RegisterSkeletalMeshData();
        FrameTimeControl::Instance().SetFixedFrameTime(10.0f);
    }
    ~SkinnedModelWorld() {
        FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
        world::ModelFactory::Instance().Clear();
        world::MeshDataMgr::Instance().ClearAll();
        world::MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
        SetEngineInterface(EngineInterface::kResFileSystem, nullptr);
        game::FileSystem::Res().Renew();
    }
    SkinnedModelWorld(const SkinnedModelWorld&) = delete;
    SkinnedModelWorld& operator=(const SkinnedModelWorld&) = delete;

private:
    std::unique_ptr<game::ResFileSystem> files;
};

}  // namespace zubo::bench
