// The scene's editing settings, the extras of its environment block, its optional units, the visibility
// cells of the occlusion ids, and what wakes or breaks when a blast reaches it.
#include <algorithm>
#include <cstring>

#include "engine/utils/elapsed_time.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_breakable.h"
#include "engine/world/space/i_sky_base.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_visible_object.h"

namespace zubo::world {
namespace {

// Space argument for the nodes' bounding boxes. ActivateRecordsInBox compares those boxes directly
// with the blast box, so both have to be in the same coordinates.
constexpr int32_t kBlastBoxSpace = 1;

// Two axis-aligned boxes miss each other as soon as one axis separates them, so the loop stops at
// the first gap. Touching counts as reaching: with a spanning 0 to 2 and b spanning 2 to 5 on an
// axis, neither strict comparison holds and the axis does not separate them.
bool BlastReaches(const math3d::BoundingBox& a, const math3d::BoundingBox& b) {
    for (int c = 0; c < 3; ++c) {
        if (a.min[c] > b.max[c] || b.min[c] > a.max[c])
            return false;
    }
    return true;
}

}  // namespace

void Scene::SetVegetationDensity(float density) {
    // Written so that a NaN ends at 0.
    vegetationDensity = density > 0.0f ? std::min(density, 1.0f) : 0.0f;
}

// Replaces the whole layer at once. An index past the end changes nothing and gives false.
bool Scene::SetEnvironmentLayer(uint32_t index, bool enabled, const std::array<float, 4>& first,
                                const std::array<float, 4>& second) {
    if (index >= env.layers.size())
        return false;
    env.layers[index] = {enabled, first, second};
    return true;
}

// On false the three outputs keep whatever the caller had in them, so the result has to be checked
// before they are used.
bool Scene::GetEnvironmentLayer(uint32_t index, bool& enabled, std::array<float, 4>& first,
                                std::array<float, 4>& second) const {
    if (index >= env.layers.size())
        return false;
    const SceneEnvironment::Layer& layer = env.layers[index];
    enabled = layer.enabled;
    first = layer.first;
    second = layer.second;
    return true;
}

void Scene::GetSkyVector(Vector3& out) const {
    const ISkyBase* sky = GetSkyBox();
    out = sky != nullptr ? sky->GetOffset() : Vector3{0.0f, 0.0f, 0.0f};
}

// Terrain wins when both units are present. Kind 0 goes together with a null result, so either one
// tells the caller that there is no unit.
ILoadingUnit* Scene::GetOptionalHelper(int32_t& kind) const {
    kind = terrain != nullptr ? 1 : (landscape != nullptr ? 2 : 0);
    return terrain != nullptr ? terrain : landscape;
}

// The key is the raw bytes of an id and must be exactly as long as Uuid. A null key, another
// length or an id map that is not loaded gives -1 without a lookup.
int32_t Scene::LookupCellIndex(const void* key, size_t size) const {
    OccludeIdMap::Uuid uuid;
    if (key == nullptr || size != uuid.size() || !occludeIds.IsLoaded())
        return -1;
    // Copying the bytes puts no alignment demand on the caller's key.
    std::memcpy(uuid.data(), key, uuid.size());
    return occludeIds.FindModel(uuid);
}

bool Scene::AddDependencyRecord(ISpaceObject* object) {
    // Only an object of this scene: leaving it takes the record, so none outlives its object.
    ISpaceNode* node = object != nullptr ? object->GetSpaceNode() : nullptr;
    if (node == nullptr || node->GetScene() != static_cast<INodeScene*>(this))
        return false;
    // A second record for the same object is refused, because IsDependencyRecordDone stops at the
    // first match and would overlook the other.
    const auto held = [object](const DependencyRecord& record) { return record.object == object; };
    if (std::any_of(dependencyRecords.begin(), dependencyRecords.end(), held))
        return false;
    // The record starts as not done with time 0; ActivateRecordsInBox fills in both later.
    dependencyRecords.push_back({0.0, false, object});
    return true;
}

void Scene::RemoveDependencyRecord(ISpaceObject* object) {
    std::erase_if(dependencyRecords, [object](const DependencyRecord& record) { return record.object == object; });
}

// False covers two cases: the object has no record, or its record has not been woken yet.
bool Scene::IsDependencyRecordDone(ISpaceObject* object) const {
    const auto held = [object](const DependencyRecord& record) { return record.object == object; };
    auto found = std::find_if(dependencyRecords.begin(), dependencyRecords.end(), held);
    return found != dependencyRecords.end() && found->done;
}

// Wakes the objects whose records are still waiting and whose boxes reach the given box, and
// returns how many this call woke. Woken records stay in the list marked done, so a second blast
// at the same place passes over them and IsDependencyRecordDone can still answer for them.
uint32_t Scene::ActivateRecordsInBox(const math3d::BoundingBox& box) {
    uint32_t woken = 0;
    for (DependencyRecord& record : dependencyRecords) {
        // A done record is given a null node, so the test below drops it together with objects
        // that have no node.
        ISpaceNode* node = record.done ? nullptr : record.object->GetSpaceNode();
        if (node == nullptr || !BlastReaches(node->GetBoundingBox(kBlastBoxSpace), box))
            continue;
        // Visibility and physics are both optional. An object that offers neither is still marked
        // done and counted.
        if (IVisibleObject* visible = record.object->AsVisibleObject())
            visible->SetVisible(true, true, false);
        if (ISpaceObject::IPhysicsListener* physics = record.object->GetPhysicsListener())
            physics->SetEnabled(true);
        record.done = true;
        record.time = common::GetElapsedTimeMs();
        ++woken;
    }
    return woken;
}

uint32_t Scene::BreakBuildings(const math3d::BoundingBox& box) {
    // The first query has no buffer and gives the count; the second fills an array of that size.
    // Nothing may change the scene's contents between the two, or the count no longer fits.
    const uint32_t count = QueryBox(box.min, box.max, nullptr, 0);
    std::vector<ISpaceObject*> found(count);
    QueryBox(box.min, box.max, found.data(), count);
    uint32_t broken = 0;
    for (ISpaceObject* object : found) {
        // The cast gives null for objects that cannot break and also for a slot left null, so both
        // are skipped. An object counts only when Break reports true.
        if (auto* breakable = dynamic_cast<IBreakable*>(object); breakable != nullptr && breakable->Break(box))
            ++broken;
    }
    // What leaned on the broken parts wakes.
    ActivateRecordsInBox(box);
    // The waking above runs even when nothing broke, and the number it woke is not part of this
    // result.
    return broken;
}

}  // namespace zubo::world
