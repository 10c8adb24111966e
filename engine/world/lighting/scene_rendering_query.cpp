/*
 * Sorts what a scene query reports into visible objects, lights per usage and culled models.
 * Objects come singly through Visit and OnCulled or in runs through TakeEntries, and both ways
 * apply the rules of Admits and CulledOfKind. The kinds list, where bound, grows in step with the
 * object list, so one index means the same object in both.
 */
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
    // With 500 held, a capacity of 512 and 20 more to come, 520 does not fit and the list reserves
    // 1024.
    if (list.size() + more > list.capacity())
        list.reserve(std::max(list.size() + more, 2 * list.capacity()));
}

// Cull answers true for an object that passes, hence the negation; an unset filter drops nothing.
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
    // Admits is asked first because it also files lights and marks models, which must happen even
    // with no object list bound.
    if (!Admits(object, kind) || objects == nullptr)
        return;
    objects->push_back(object);
    if (kinds != nullptr)
        kinds->push_back(kind);
}

bool SceneRenderingQuery::Admits(ISpaceObject* object, int32_t kind) {
    // Kinds are tested as bits of the mask. One that is masked out leaves here, before a light is
    // filed or a model's mark is touched.
    if ((mask & static_cast<uint32_t>(kind)) == 0)
        return false;
    if (kind == kLightObject) {
        auto* light = static_cast<ILight*>(object->AsVisibleObject());
        if (lightLists == nullptr || !light->IsEnabled())
            return false;
        const uint32_t flags = light->GetUsageFlags();
        // A light with both flags goes into both lists. It is refused afterwards in either case,
        // so lights do not reach the visible objects.
        if ((flags & kFirstLightFlag) != 0)
            (*lightLists)[0].push_back(light);
        if ((flags & kSecondLightFlag) != 0)
            (*lightLists)[1].push_back(light);
        return false;
    }
    if (kind == kModelObject) {
        auto* model = InstancingModelOf(object);
        if (model != nullptr && !model->IsWithinDetailLimit())
            return false;
        // Cleared before the filters run, so a model they drop stays marked as not visible.
        if (model != nullptr)
            model->SetVisibleInFrame(false);
        const ISpaceNode* node = object->GetSpaceNode();
        const bool fogTested = node != nullptr && (node->GetSceneFlag() & kFogCulledFlag) != 0;
        // The fog filter is asked only for models whose node carries the fog flag; the other two
        // apply to every model that gets this far.
        if (Culls(visibilityFilter, object) || (fogTested && Culls(fogFilter, object)) || Culls(thirdFilter, object)) {
            // A model may still sit in the sink from an earlier frame, so dropping it here has to
            // take it out there too.
            if (model != nullptr && culledModelSink != nullptr)
                culledModelSink->RemoveModel(model);
            return false;
        }
        if (model != nullptr)
            model->SetVisibleInFrame(true);
        return true;
    }
    // Terrain answers to the visibility filter alone, and the remaining kinds need no more than
    // the mask.
    return kind != kTerrainKind || !Culls(visibilityFilter, object);
}

void SceneRenderingQuery::OnCulled(ISpaceObject* object) { CulledOfKind(object, object->GetType()); }

void SceneRenderingQuery::TakeEntries(const SpatialEntry* entries, uint32_t count) {
    // With nowhere to store objects the run is still walked, for the light lists, the models'
    // marks and the sink.
    if (objects == nullptr) {
        for (uint32_t i = 0; i < count; ++i) {
            if (entries[i].visible != 0)
                Admits(entries[i].object, entries[i].kind);
            else
                CulledOfKind(entries[i].object, entries[i].kind);
        }
        return;
    }
    // Room for the whole run at once, written through pointers and cut to what was kept; the entries'
    // kinds spare asking the objects theirs. Only lights, models and terrain need more than the mask.
    const size_t start = objects->size();
    RoomFor(*objects, count);
    objects->resize(start + count);
    // Taken after the resize, which may move the storage; nothing may grow the list while the loop
    // writes through this pointer.
    ISpaceObject** objectOut = objects->data() + start;
    int32_t* kindOut = nullptr;
    if (kinds != nullptr) {
        RoomFor(*kinds, count);
        kinds->resize(start + count);
        kindOut = kinds->data() + start;
    }
    const uint32_t typeMask = mask;
    size_t written = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const SpatialEntry& entry = entries[i];
        const int32_t kind = entry.kind;
        if (entry.visible == 0) {
            if (kind == kModelObject)
                CulledOfKind(entry.object, kind);
            continue;
        }
        const bool plain = kind != kLightObject && kind != kModelObject && kind != kTerrainKind;
        if (plain ? (typeMask & static_cast<uint32_t>(kind)) == 0 : !Admits(entry.object, kind))
            continue;
        objectOut[written] = entry.object;
        if (kindOut != nullptr)
            kindOut[written] = kind;
        ++written;
    }
    // With 100 objects at the start and 20 kept from a run of 50, the list went to 150 and is cut
    // to 120 here.
    objects->resize(start + written);
    if (kinds != nullptr)
        kinds->resize(start + written);
}

void SceneRenderingQuery::CulledOfKind(ISpaceObject* object, int32_t kind) {
    if (kind != kModelObject)
        return;
    IInstancingModel* model = InstancingModelOf(object);
    if (model == nullptr)
        return;
    // Clears the mark a visible frame may have left, then takes the model out of the sink, as
    // Admits does for a filtered one.
    model->SetVisibleInFrame(false);
    if (culledModelSink != nullptr)
        culledModelSink->RemoveModel(model);
}

}  // namespace zubo::world
