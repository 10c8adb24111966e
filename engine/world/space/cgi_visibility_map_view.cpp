/*
 * Picks the region and cell set for the camera's position and answers visibility queries from that
 * set's bits. Update has to choose a region before a query can hide anything; until then, and
 * whenever the map's revision has moved on, objects count as visible.
 */
#include "engine/world/space/cgi_visibility_map_view.h"

#include <cmath>
#include <limits>

#include "engine/world/space/cgi_visibility_map.h"
#include "engine/world/space/i_model_base.h"

namespace zubo::world {

// The result is true for an object to keep.
bool CgiVisibilityMapView::Cull(ISpaceObject* object) {
    if (object == nullptr || object->GetType() != kModelObject)
        return true;
    const auto* model = dynamic_cast<const IModelBase*>(object);
    const int32_t id = model != nullptr ? model->GetOccludeId() : -1;
    return id == -1 || IsObjectVisible(id);
}

void CgiVisibilityMapView::Update(const Vector3& camera) {
    const bool changed = map != nullptr && map->GetRevision() != chosenRevision;
    if (!changed && std::fabs(camera.x - last.x) <= kMoveThreshold && std::fabs(camera.y - last.y) <= kMoveThreshold &&
        std::fabs(camera.z - last.z) <= kMoveThreshold)
        return;
    last = camera;
    currentRegion = nullptr;
    currentSet = nullptr;
    if (map == nullptr)
        return;
    // Recorded even when no region holds the camera, so a resting camera does not search again.
    chosenRevision = map->GetRevision();
    // Where regions overlap, the first in list order wins.
    for (const auto& region : map->GetRegions()) {
        if (region->Contains(camera)) {
            currentRegion = region.get();
            currentSet = region->FindSet(camera);
            return;
        }
    }
}

void CgiVisibilityMapView::SetMap(CgiVisibilityMap* value) {
    map = value;
    currentRegion = nullptr;
    currentSet = nullptr;
    // Far from any camera, so that the next update runs.
    last = Vector3(std::numeric_limits<float>::max(), 0.0f, 0.0f);
}

bool CgiVisibilityMapView::IsObjectVisible(int32_t id) const {
    // The revision test has to stay ahead of every use of the region or set pointer.
    if (currentRegion == nullptr || id < 0 || map == nullptr || map->GetRevision() != chosenRevision)
        return true;
    const int32_t bit = currentRegion->BitOf(static_cast<uint32_t>(id));
    // An id inside the object table that has no bit is hidden.
    if (bit == -1 && static_cast<uint32_t>(id) < currentRegion->objectCount)
        return false;
    // A cell naming no set, or a bit outside its row, cannot be judged.
    if (bit < 0 || currentSet == nullptr || static_cast<uint32_t>(bit) / 8 >= currentRegion->setRowBytes)
        return true;
    // Bits count from the lowest of each byte: bit 13 is bit 5 of byte 1.
    return (currentSet[bit / 8] >> (bit % 8) & 1) != 0;
}

}  // namespace zubo::world
