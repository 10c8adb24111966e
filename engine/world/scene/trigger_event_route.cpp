// The route trigger event: objects sliding along a straight route while the tracked point is inside.
#include <cmath>

#include "engine/utils/i_xml_doc.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/scene/trigger_events.h"

namespace zubo::world {
namespace {

// Objects without a space node have no position to move and are skipped.
void MoveAlongRoute(const SceneRouteEvent& route, ISpaceObject& object) {
    ISpaceNode* node = object.GetSpaceNode();
    if (node == nullptr)
        return;
    Vector3 position = node->GetPosition();
    route.Advance(position);
    node->SetPosition(position);
}

}  // namespace

// A null member is passed over and still answers true, as a moved one does.
bool MoveItemQuery::Visit(ISpaceObject* object) {
    if (object != nullptr)
        MoveAlongRoute(*route, *object);
    return true;
}

void SceneRouteEvent::Load(utils::IXmlDoc& element, Scene& scene) {
    TriggerEvent::Load(element, scene);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    float from[3];
    float to[3];
    XmlReadVector3(element, nullptr, "start", from, origin);
    XmlReadVector3(element, nullptr, "end", to, origin);
    SetRoute(Vector3(from[0], from[1], from[2]), Vector3(to[0], to[1], to[2]));
}

// Stores the two points only. Update works out direction and length anew each time, so a changed
// route counts from the next update.
void SceneRouteEvent::SetRoute(const Vector3& from, const Vector3& to) {
    start = from;
    end = to;
}

void SceneRouteEvent::Describe(SceneTriggerEventRecord& record) const {
    TriggerEvent::Describe(record);
    record.start = {start.x, start.y, start.z};
    record.end = {end.x, end.y, end.z};
}

// Relies on step, routeLength and a unit-length direction, which Update sets before it moves
// anything. The position is projected on the route, and only that distance changes.
void SceneRouteEvent::Advance(Vector3& position) const {
    // A route of no length, a still route and a speed that is no number move nothing.
    if (!(routeLength > 0.0f) || step == 0.0f || !std::isfinite(step))
        return;
    const Vector3 offset = position - start;
    const float along = offset.x * direction.x + offset.y * direction.y + offset.z * direction.z;
    float s = step + along;
    // The negated test also catches a NaN. A position that would still lie before the start after
    // the step is not moved.
    if (!(s >= 0.0f) || !std::isfinite(s))
        return;
    // Whole route lengths come off at once; a position that lands on the end stays there.
    if (s > routeLength) {
        // On a route of length 10, a position at 9 with a step of 3 reaches 12 and wraps to 2, a
        // move of -7.
        s = std::fmod(s, routeLength);
        // With length 10, a sum of 20 leaves 0 and is put at 10, the end, not back at the start.
        if (s == 0.0f)
            s = routeLength;
    }
    // Moving by the difference keeps any sideways distance from the route.
    position = position + direction * (s - along);
}

bool SceneRouteEvent::Update(Scene& scene) {
    if (active == 0)
        return false;
    const double now = TriggerEventNow();
    // A negative time means no earlier update to measure from, so this one only notes the time.
    if (lastUpdate < 0.0) {
        lastUpdate = now;
        return true;
    }
    // Milliseconds become seconds: at speed 2, 500 ms give a step of 1 unit.
    step = static_cast<float>((now - lastUpdate) * 0.001 * ValueAsFloat(0));
    lastUpdate = now;
    direction = end - start;
    routeLength = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A route of no length is not scaled, which would divide by zero; Advance then moves nothing.
    if (routeLength > 0.0f)
        direction = direction * (1.0f / routeLength);
    // A model of that name takes precedence; the group is looked up only when there is none. Its
    // members share the step, but each is projected and wrapped from its own position.
    if (ISpaceObject* model = scene.FindObject(kModelObject, target)) {
        MoveAlongRoute(*this, *model);
    } else if (ObjectGroup* group = scene.GetObjectGroup(target, false)) {
        MoveItemQuery query(*this);
        group->ForEach(query);
    }
    return true;
}

}  // namespace zubo::world
