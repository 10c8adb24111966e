/*
 * Passes streaming calls to a load manager made on the first request that asks for creation, as
 * LoadStreaming does; until then the viewer calls do nothing or answer -1 or false.
 */
#include <memory>

#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_load_mgr.h"

namespace zubo::world {

SceneLoadMgr* Scene::GetLoadMgr(bool create) {
    if (loadMgr == nullptr && create) {
        loadMgr = std::make_unique<SceneLoadMgr>(*this, SceneLoadMgr::kDefaultChunkSize);
        // A second, plain pointer to the same manager; loadMgr keeps the ownership.
        streaming = loadMgr.get();
    }
    return loadMgr.get();
}

bool Scene::LoadStreaming(const char* path, uint32_t* outId, const Matrix* placement) {
    int32_t id = 0;
    const bool added = GetLoadMgr(true)->AddSceneFile(path, &id, placement);
    // A failed add reports id 0, whatever the manager left in id.
    if (outId != nullptr)
        *outId = added ? static_cast<uint32_t>(id) : 0;
    return added;
}

int32_t Scene::AddViewer() { return loadMgr != nullptr ? loadMgr->AddViewer() : -1; }

void Scene::UpdateViewer(int32_t id, const Vector3& position) {
    if (loadMgr != nullptr)
        loadMgr->UpdateViewer(id, position);
}

bool Scene::RemoveViewer(int32_t id) { return loadMgr != nullptr && loadMgr->RemoveViewer(id); }

bool Scene::IsNodeLoaded(const Vector3& position) { return loadMgr != nullptr && loadMgr->IsNodeLoadedAt(position); }

}  // namespace zubo::world
