#pragma once

#include <array>
#include <vector>

#include "engine/world/lighting/forward_light_lists.h"
#include "engine/world/space/frustum_query.h"

namespace zubo::world {

class ICulling;
class IModelInstanceRenderer;

// The query a render view collects its frame with: visible objects into the view's list, enabled
// lights into its two light lists by their flags (0x1 the first, 0x2 the second), models through the
// view's culling filters. A culled model goes to the culled-model sink, which takes it out of its
// baskets. Results are raw pointers: the scene keeps the objects alive for the frame. Main thread.
class SceneRenderingQuery final : public FrustumQuery {
public:
    static constexpr uint32_t kFirstLightFlag = 0x1;
    static constexpr uint32_t kSecondLightFlag = 0x2;
    // Objects of this kind are only culled by the visibility filter, never handed to the sink.
    static constexpr int32_t kTerrainKind = 0x20000;
    // Models of nodes with this scene flag are tested by the fog filter.
    static constexpr int32_t kFogCulledFlag = 0x1000;

    void Visit(ISpaceObject* object) override;
    void VisitKind(ISpaceObject* object, int32_t kind) override;
    void OnCulled(ISpaceObject* object) override;
    void TakeEntries(const SpatialEntry* entries, uint32_t count) override;

    // Reserves 512 entries of the view's list once. The kinds, where given, gain each listed object's
    // kind beside it.
    void Bind(std::vector<ISpaceObject*>& visibleObjects, ForwardLightLists& lightLists,
              std::vector<int32_t>* visibleKinds = nullptr);
    void SetSink(IModelInstanceRenderer* sink) { culledModelSink = sink; }
    IModelInstanceRenderer* GetSink() const { return culledModelSink; }
    void SetFilters(ICulling* fog, ICulling* visibility, ICulling* third);
    ICulling* GetVisibilityFilter() const { return visibilityFilter; }

private:
    // Does what visiting asks of the object's kind (lights into the light lists, models through the
    // filters and the sink) and tells whether it is listed.
    bool Admits(ISpaceObject* object, int32_t kind);
    void CulledOfKind(ISpaceObject* object, int32_t kind);

    ForwardLightLists* lightLists = nullptr;
    std::vector<int32_t>* kinds = nullptr;
    IModelInstanceRenderer* culledModelSink = nullptr;
    ICulling* visibilityFilter = nullptr;
    ICulling* fogFilter = nullptr;
    ICulling* thirdFilter = nullptr;
};

}  // namespace zubo::world
