#pragma once

#include <cstdint>
#include <limits>

#include "engine/math3d/vector3.h"
#include "engine/world/space/i_culling.h"

namespace zubo::world {

class CgiVisibilityMap;
struct VisibilityRegion;

// Answers per object from the region map's set of the camera's cell. Made once by the scene's culling
// setup; the map is the scene's. Main thread.
class CgiVisibilityMapView final : public ICulling {
public:
    static constexpr float kMoveThreshold = 0.5f;

    explicit CgiVisibilityMapView(CgiVisibilityMap* map) : map(map) {}

    // A model with a visibility id is asked of the set; every other object is visible.
    bool Cull(ISpaceObject* object) override;
    // Moves of at most 0.5 on every axis keep the previous answer, unless the map's regions changed.
    void Update(const Vector3& camera);
    // Visible without a current region (also once the map's regions changed since the update that
    // chose it), for id -1 and for ids outside the region's object table.
    bool IsObjectVisible(int32_t id) const;
    // A new map: the next update chooses its region afresh.
    void SetMap(CgiVisibilityMap* value);

private:
    CgiVisibilityMap* map;
    const uint8_t* currentSet = nullptr;
    const VisibilityRegion* currentRegion = nullptr;
    // The map's revision when the region was chosen: a later add or removal may have freed it.
    uint32_t chosenRevision = 0;
    // Far from any camera, so that the first update runs wherever the camera stands.
    Vector3 last{std::numeric_limits<float>::max(), 0.0f, 0.0f};
};

}  // namespace zubo::world
