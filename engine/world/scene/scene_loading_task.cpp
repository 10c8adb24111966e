/*
 * Reads one scene file through a SceneUnserializer owned by the task and passes the node to the
 * SceneLoadMgr. Run loads and labels the node while the reader still holds it. OnLoaded then takes
 * it out and either attaches or releases it. A root left in the reader is released by the
 * destructor.
 */
#include "engine/world/scene/scene_loading_task.h"

#include "engine/utils/log_front.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_unserializer.h"
#include "engine/world/scene/world_content_makers.h"

namespace zubo::world {

SceneLoadingTask::SceneLoadingTask(const std::string& path, const std::string& name, const Matrix& placement, int32_t x,
                                   int32_t z, const math3d::BoundingBox& localBox, int32_t loadState)
    : path(path),
      loadName(name),
      placement(placement),
      chunkX(x),
      chunkZ(z),
      loadState(loadState),
      reader(std::make_unique<SceneUnserializer>(WorldContentMakers::Instance())) {
    this->name = common::SharedString(path.c_str());
    // The node takes the box in its own space; its placement moves it into the world.
    box = localBox;
    const Vector3 move = placement.GetTranslation();
    // Stays tests this box while the task is still pending and no node exists.
    worldBox = box;
    worldBox.max = worldBox.max + move;
    worldBox.min = worldBox.min + move;
}

SceneLoadingTask::~SceneLoadingTask() {
    if (SceneNode* left = reader->TakeRoot())
        left->Release();
}

int32_t SceneLoadingTask::Run() {
    reader->SetLoadKind(loadState);
    reader->SetChunk(chunkX, chunkZ);
    // Only a load with a real chunk hands its box to the reader.
    const bool chunk = chunkX < kNoChunk && chunkZ < kNoChunk;
    if (!reader->Load(path.c_str(), &placement, &readProgress, chunk && box.valid != 0 ? &box : nullptr))
        return -1;
    SceneNode* node = reader->GetRoot();
    node->SetName(loadName.c_str());
    node->SetChunk(chunkX, chunkZ);
    node->SetLoadState(loadState);
    return 0;
}

void SceneLoadingTask::ReportFailure() { common::LogError("Failed to load scene file: %s", path.c_str()); }

void SceneLoadingTask::OnLoaded(SceneLoadMgr& mgr) {
    SceneNode* node = reader->TakeRoot();
    if (node == nullptr)
        return;
    node->SetLoadId(id);
    // Cancelling can come after the file was read, so it is checked before the node is attached.
    if (IsCancelled() || !mgr.AddChunkNode(node))
        node->Release();
}

}  // namespace zubo::world
