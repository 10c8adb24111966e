/*
 * Picks the transparent objects out of a walk and orders them by falling key. Sort runs the same
 * three steps a caller can run itself: Begin empties the list and sizes the marks, Offer appends
 * and marks, Finish orders. A place given to Offer must be below Begin's count, since the mark is
 * written without a range check.
 */
#include "engine/world/scene/scene_camera_sort.h"

#include <algorithm>
#include <cmath>

#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {

CameraSortWay ChooseCameraSortWay(bool orthographic) {
    const WorldSwitches& switches = GetWorldSwitches();
    const bool depth = orthographic ? switches.orthoCameraSort : switches.perspectiveCameraSort;
    return depth ? CameraSortWay::kZRange : CameraSortWay::kDistance;
}

void SceneCameraSort::Sort(const std::vector<ISpaceObject*>& objects, const Vector3& eye, const Vector3& forward,
                           CameraSortWay way) {
    Begin(objects.size());
    for (size_t place = 0; place < objects.size(); ++place) {
        ISpaceObject* object = objects[place];
        Offer(place, object, object != nullptr ? object->AsVisibleObject() : nullptr, eye, forward, way);
    }
    Finish();
}

void SceneCameraSort::Begin(size_t count) {
    list.clear();
    // Sets each mark back to 0, so none survives from the previous frame.
    listed.assign(count, 0);
}

bool SceneCameraSort::Offer(size_t place, ISpaceObject* object, IVisibleObject* visible, const Vector3& eye,
                            const Vector3& forward, CameraSortWay way) {
    if (visible == nullptr || !visible->IsTransparent())
        return false;
    // Both ways must give larger keys to farther objects, as Finish knows only one order.
    float key = way == CameraSortWay::kZRange ? visible->GetSortDepth(eye, forward) : visible->GetSortDistance(eye);
    // A key that is no number would break the ordering: such an object draws last.
    if (std::isnan(key))
        key = 0.0f;
    const uint8_t flag = object->GetType() == kModelObject ? TransparentRecord::kModel : 0;
    list.push_back({object, key, flag, static_cast<uint32_t>(place)});
    listed[place] = 1;
    return true;
}

// Keys 5, 9, 5 at places 0, 1, 2 come out as places 1, 0, 2.
void SceneCameraSort::Finish() {
    if (list.size() > 1) {
        std::stable_sort(list.begin(), list.end(), [](const TransparentRecord& a, const TransparentRecord& b) {
            return a.distance > b.distance;
        });
    }
}

void SceneCameraSort::Clear() {
    list.clear();
    listed.clear();
}

}  // namespace zubo::world
