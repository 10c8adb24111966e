/*
 * Answers the open-world system by asking the scene afresh on each call, so nothing is cached
 * here. The load manager may be absent: then no cells are reported, no area counts as loaded, a
 * new range is dropped and the viewer stands where the scene says.
 */
#include "engine/world/scene/scene_open_world.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/scene/scene_loading_task.h"
#include "engine/world/space/cgi_visibility_map_view.h"
#include "engine/world/space/chunk_visibility_map_view.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/occlude_id_map.h"
#include "engine/world/space/scene_node.h"

namespace zubo::world {

// The pointer refers to the camera's own frustum, so it must not be kept beyond a change of the
// active camera.
const math3d::Frustum* SceneOpenWorld::GetCameraFrustum() {
    ICamera* camera = scene.GetActiveCamera();
    return camera != nullptr ? &camera->GetFrustum() : nullptr;
}

Vector3 SceneOpenWorld::GetViewerPosition() {
    Vector3 position = scene.GetViewerPosition();
    if (SceneLoadMgr* streaming = scene.GetLoadMgr(false))
        streaming->GetViewerPosition(0, position);
    return position;
}

// False means the scene has no chunk streaming to ask; true may still come with no cells. Offsets
// are appended, and what the vector held before stays.
bool SceneOpenWorld::CollectLoadedCells(const Vector3& position, int32_t radius,
                                        std::vector<std::pair<int32_t, int32_t>>& offsets) {
    SceneLoadMgr* streaming = scene.GetLoadMgr(false);
    if (streaming == nullptr || streaming->IsPlainFileMode())
        return false;
    const float size = streaming->GetChunkSize();
    // Cells are centred on multiples of the chunk size: with size 100, x = 149 falls in cell 1,
    // 150 in cell 2 and -51 in cell -1. The checks below are written negated so that a NaN also
    // ends the search.
    const double x = std::floor(position.x / size + 0.5), z = std::floor(position.z / size + 0.5);
    // A viewer beyond the grid's integers has no cells around it.
    if (!(std::fabs(x) < 1.0e6) || !(std::fabs(z) < 1.0e6))
        return true;
    // The loaded chunks, not the cells of the radius: a wide radius costs no more than what is loaded.
    std::multimap<uint32_t, SceneNode*> nodes;
    streaming->CollectNodes(nodes);
    for (const auto& [hash, node] : nodes) {
        if (node->GetLoadState() != SceneLoadingTask::kByDistance || node->GetChunkX() == SceneLoadingTask::kNoChunk ||
            node->GetScene() == nullptr)
            continue;
        // Offsets count from the viewer's cell: chunk 7 seen from cell 5 gives 2. The kept cells
        // form a square, so radius 1 covers at most nine positions.
        const int64_t i = node->GetChunkX() - static_cast<int64_t>(x), j = node->GetChunkZ() - static_cast<int64_t>(z);
        if (std::llabs(i) <= radius && std::llabs(j) <= radius)
            offsets.emplace_back(static_cast<int32_t>(i), static_cast<int32_t>(j));
    }
    return true;
}

void SceneOpenWorld::SetViewerRange(float range) {
    if (SceneLoadMgr* streaming = scene.GetLoadMgr(false))
        streaming->SetViewRange(0, range);
}

bool SceneOpenWorld::IsAreaLoaded(const std::string& name) {
    SceneLoadMgr* streaming = scene.GetLoadMgr(false);
    SceneNode* node = streaming != nullptr ? streaming->FindNodeByName(name) : nullptr;
    return node != nullptr && node->GetScene() != nullptr;
}

int32_t SceneOpenWorld::FindVisibilityIndex(const std::string& name) { return scene.GetOccludeIdMap().FindOwlod(name); }

bool SceneOpenWorld::IsIndexVisible(int32_t index) {
    // Index -1 counts as visible without any view being asked.
    if (index == -1)
        return true;
    ICulling* view = scene.GetVisibilityView();
    if (auto* chunks = dynamic_cast<ChunkVisibilityMapView*>(view))
        return chunks->IsObjectVisible(index);
    // The culling switch governs only this kind of view; the chunk view above answers whatever the
    // switch says. A null view fails both casts and hides nothing.
    if (auto* regions = dynamic_cast<CgiVisibilityMapView*>(view))
        return !scene.IsVisibilityCullingEnabled() || regions->IsObjectVisible(index);
    return true;
}

std::string SceneOpenWorld::GetRegionName(const Vector3& position) { return scene.GetConvexAreaName(position); }

}  // namespace zubo::world
