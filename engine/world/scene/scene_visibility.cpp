/*
 * Picks the scene's visibility view, keeps it up to date with the camera and answers whether a
 * cell or an object may be seen. UpdateVisibilityView creates the view on the first call that
 * finds a region map or chunk data. Object queries turn the object into an occlude id, a model's
 * own or that of a terrain chunk, and put it to the region view. Terrain needs both the chunk size
 * from the visibility data and the ids read by LoadOccludeIds. Wherever something needed for an
 * answer is absent, the object counts as visible.
 */
#include <cmath>
#include <memory>
#include <string>

#include "engine/world/space/cgi_visibility_map.h"
#include "engine/world/space/cgi_visibility_map_view.h"
#include "engine/world/space/i_model_base.h"
#include "engine/world/lighting/scene_rendering_query.h"
#include "engine/world/space/chunk_visibility_map_view.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/visibility_data.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {

void Scene::SetVisibilityMap(std::unique_ptr<CgiVisibilityMap> map) {
    described.visibilityMap = std::move(map);
    // The view keeps answering for the scene's map, never for one that is gone.
    if (regionView != nullptr)
        regionView->SetMap(described.visibilityMap.get());
}

VisibilityData* Scene::CreateVisibilityData(float chunkSize, float blendRange) {
    // The first call fixes chunk size and blend range; later calls get the same object and their
    // arguments are ignored. The scene keeps ownership.
    if (visibilityData == nullptr)
        visibilityData = std::make_unique<VisibilityData>(this, chunkSize, blendRange);
    return visibilityData.get();
}

void Scene::UpdateVisibilityView(const Vector3& camera) {
    // At most one view a scene, the region map's first.
    if (visibilityView == nullptr && GetVisibilityMap() != nullptr) {
        regionView = std::make_unique<CgiVisibilityMapView>(GetVisibilityMap());
        // A plain pointer to the view regionView owns. Once it is set, neither branch creates
        // another view.
        visibilityView = regionView.get();
    } else if (visibilityView == nullptr && visibilityData != nullptr) {
        chunkView = std::make_unique<ChunkVisibilityMapView>();
        chunkView->SetData(visibilityData.get());
        visibilityView = chunkView.get();
    }
    if (regionView != nullptr)
        regionView->Update(camera);
    else if (chunkView != nullptr)
        chunkView->Update(camera);
}

bool Scene::GetChunkOfPosition(const Vector3& position, int32_t& row, int32_t& col) {
    const float size = visibilityData != nullptr ? visibilityData->GetChunkSize() : 0.0f;
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!(size > 0.0f))
        return false;
    // Adding a half centres chunk 0 on the origin. With size 32, x = 15 gives floor(0.97) = 0, x =
    // 16 gives 1 and x = -17 gives floor(-0.03) = -1. The row comes from x and the column from z.
    const float x = std::floor(position.x / size + 0.5f);
    const float z = std::floor(position.z / size + 0.5f);
    // Positions beyond the integers of the grid lie in no chunk.
    if (!(std::fabs(x) < 2.0e9f) || !(std::fabs(z) < 2.0e9f))
        return false;
    // The bound above lies below the int32_t maximum of 2147483647 and also refuses NaN, so both
    // casts are defined.
    row = static_cast<int32_t>(x);
    col = static_cast<int32_t>(z);
    return true;
}

bool Scene::IsCellVisible(int32_t cell) const {
    // Cell -1 stands for no cell and is never culled.
    if (cell == -1 || !cgiVisibilityCulling || regionView == nullptr)
        return true;
    return regionView->IsObjectVisible(cell);
}

bool Scene::IsObjectInVisibleCell(ISpaceObject* object) {
    if (!cgiVisibilityCulling || object == nullptr)
        return true;
    if (object->GetType() == kModelObject) {
        const auto* model = dynamic_cast<const IModelBase*>(object);
        return model == nullptr || IsCellVisible(model->GetOccludeId());
    }
    ISpaceNode* node = object->GetSpaceNode();
    int32_t row = 0;
    int32_t col = 0;
    // The order of the tests matters: the node is checked before its position is read, and row and
    // col are used only if the chunk was found.
    if (object->GetType() != SceneRenderingQuery::kTerrainKind || node == nullptr ||
        !GetChunkOfPosition(node->GetWorldPosition(), row, col))
        return true;
    return IsCellVisible(GetTerrainChunkOccludeId(row, col));
}

void Scene::LoadOccludeIds() {
    const std::string path = contentPath + "/vis/occlude_ids";
    // Without the file the ids stay as they were.
    if (ResFile file = OpenResFile(path.c_str()))
        occludeIds.Load(file->GetBuffer(), file->GetSize());
}

int32_t Scene::GetTerrainChunkOccludeId(int32_t row, int32_t col) { return occludeIds.FindTerrain(row, col); }

}  // namespace zubo::world
