/*
 * Sorts the objects of a scene walk or box cast into shadow casters or receivers. Visit lists an
 * accepted object and grows the caller's box, while a rejected one takes the same path as a culled
 * one and leaves the instancing baskets. The box cast works the other way round and adds models to
 * the baskets.
 */
#include "engine/world/lighting/shadow_query.h"

#include "engine/world/model_objects/basket_bounds.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/i_model_instance_renderer.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/space_object_kinds.h"

namespace zubo::world {
namespace {

bool CastsShadows(ISpaceObject* object) {
    const ISpaceNode* node = object->GetSpaceNode();
    return node != nullptr && (node->GetSceneFlag() & ShadowQuery::kCastsShadowsFlag) != 0;
}

}  // namespace

// Terrain chunks follow the terrain switch alone, whatever their node's flags. A model needs a
// node with the flag: scene flag 0x800000 passes for receivers but fails for casters, which test
// 0x400000.
bool ShadowQuery::AcceptsWithFlag(ISpaceObject* object, int32_t flag) const {
    static const int32_t kTerrainChunk = static_cast<int32_t>(SpaceObjectKindFromName("TerrainChunk"));
    const int32_t kind = object->GetType();
    if (kind == kTerrainChunk)
        return terrain;
    if (kind != kModelObject)
        return false;
    const ISpaceNode* node = object->GetSpaceNode();
    return node != nullptr && (node->GetSceneFlag() & flag) != 0;
}

void ShadowQuery::Visit(ISpaceObject* object) {
    if (Accepts(object)) {
        if (objects != nullptr)
            objects->push_back(object);
        ISpaceNode* node = object->GetSpaceNode();
        if (bounds != nullptr && node != nullptr)
            GrowBounds(*bounds, node->GetBoundingBox(kWorldSpace));
        return;
    }
    OnCulled(object);
}

void ShadowQuery::OnCulled(ISpaceObject* object) {
    if (instancing == nullptr || object->GetType() != kModelObject)
        return;
    if (IInstancingModel* model = InstancingModelOf(object))
        instancing->RemoveModel(model);
}

bool AABBCasterQuery::Test(ISpaceObject* object) {
    if (object->GetType() != kModelObject || !CastsShadows(object))
        return true;
    // Counted before the filter is asked: of five casters with two taken by the filter, the count
    // is 5 and at most 3 are listed.
    ++counter;
    IInstancingModel* model = InstancingModelOf(object);
    if (filter != nullptr && model != nullptr && filter->AddModel(model))
        return true;
    if (IVisibleObject* visible = object->AsVisibleObject())
        result.push_back(visible);
    return true;
}

}  // namespace zubo::world
