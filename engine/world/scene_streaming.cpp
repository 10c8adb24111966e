#include <memory>

#include "engine/world/scene.h"
#include "engine/world/scene_load_mgr.h"

namespace zubo::world {

SceneLoadMgr* Scene::GetLoadMgr(bool create) {
    if (loadMgr == nullptr && create) {
        loadMgr = std::make_unique<SceneLoadMgr>(*this, SceneLoadMgr::kDefaultChunkSize);
        streaming = loadMgr.get();
    }
    return loadMgr.get();
}

}  // namespace zubo::world
