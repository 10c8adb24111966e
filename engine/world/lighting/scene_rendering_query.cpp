#include "engine/world/lighting/scene_rendering_query.h"

#include <algorithm>
#include <vector>

#include "engine/world/space/i_culling.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/i_light.h"
#include "engine/world/space/i_model_instance_renderer.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace {

constexpr size_t kReservedObjects = 512;

// Grows as push_back would, by doubling, rather than to the exact size every run.
template <typename T>
void RoomFor(std::vector<T>& list, size_t more) {
    if (list.size() + more > list.capacity())
        list.reserve(std::max(list.size() + more, 2 * list.capacity()));
}

bool Culls(ICulling* filter, ISpaceObject* object) { return filter != nullptr && !filter->Cull(object); }

}  // namespace

void SceneRenderingQuery::Bind(std::vector<ISpaceObject*>& visibleObjects, ForwardLightLists& lists,
                               std::vector<int32_t>* visibleKinds) {
    visibleObjects.reserve(kReservedObjects);
    objects = &visibleObjects;
    lightLists = &lists;
    kinds = visibleKinds;
}

void SceneRenderingQuery::SetFilters(ICulling* fog, ICulling* visibility, ICulling* third) {
    fogFilter = fog;
    visibilityFilter = visibility;
    thirdFilter = third;
}

void SceneRenderingQuery::Visit(ISpaceObject* object) { VisitKind(object, object->GetType()); }

void SceneRenderingQuery::VisitKind(ISpaceObject* object, int32_t kind) {
    if ((mask & static_cast<uint32_t>(kind)) == 0)
        return;
    auto* model = kind == kModelObject ? InstancingModelOf(object) : nullptr;
    if (model != nullptr && !model->IsWithinDetailLimit())
        return;
    if (kind == kLightObject) {
        auto* light = static_cast<ILight*>(object->AsVisibleObject());
        if (lightLists == nullptr || !light->IsEnabled())
            return;
        const uint32_t flags = light->GetUsageFlags();
        if ((flags & kFirstLightFlag) != 0)
            (*lightLists)[0].push_back(light);
        if ((flags & kSecondLightFlag) != 0)
            (*lightLists)[1].push_back(light);
        return;
    }
    if (kind == kModelObject) {
        if (model != nullptr)
            model->SetVisibleInFrame(false);
        const ISpaceNode* node = object->GetSpaceNode();
        const bool fogTested = node != nullptr && (node->GetSceneFlag() & kFogCulledFlag) != 0;
        if (Culls(visibilityFilter, object) || (fogTested && Culls(fogFilter, object)) || Culls(thirdFilter, object)) {
            if (model != nullptr && culledModelSink != nullptr)
                culledModelSink->RemoveModel(model);
            return;
        }
        if (model != nullptr)
            model->SetVisibleInFrame(true);
    } else if (kind == kTerrainKind && Culls(visibilityFilter, object)) {
        return;
    }
    if (objects != nullptr) {
        objects->push_back(object);
        if (kinds != nullptr)
            kinds->push_back(kind);
    }
}

void SceneRenderingQuery::OnCulled(ISpaceObject* object) { CulledOfKind(object, object->GetType()); }

void SceneRenderingQuery::TakeEntries(const SpatialEntry* entries, uint32_t count) {
    // Room for the whole run at once; the entries' kinds spare asking the culled objects theirs.
    if (objects != nullptr) {
        RoomFor(*objects, count);
        if (kinds != nullptr)
            RoomFor(*kinds, count);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const SpatialEntry& entry = entries[i];
        if (entry.visible != 0)
            SceneRenderingQuery::VisitKind(entry.object, entry.kind);
        else
            CulledOfKind(entry.object, entry.kind);
    }
}

void SceneRenderingQuery::CulledOfKind(ISpaceObject* object, int32_t kind) {
    if (kind != kModelObject)
        return;
    IInstancingModel* model = InstancingModelOf(object);
    if (model == nullptr)
        return;
    model->SetVisibleInFrame(false);
    if (culledModelSink != nullptr)
        culledModelSink->RemoveModel(model);
}

}  // namespace zubo::world
