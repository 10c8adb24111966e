#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::math3d {
struct Transform;
}

namespace zubo::world {

class TriggerEvent;

// An invisible box or sphere of a scene whose events fire as a tracked point enters and leaves it.
class ISceneTrigger {
public:
    virtual uint32_t GetEventCount() const = 0;
    // Null past the last event.
    virtual TriggerEvent* GetEvent(uint32_t index) const = 0;
    // A new event of the type's class (1 to 13) at the end of the list; null for any other type.
    virtual TriggerEvent* CreateEvent(int32_t type) = 0;
    // The last event takes the removed one's place; false out of range.
    virtual bool RemoveEvent(uint32_t index) = 0;
    virtual bool RemoveEvent(TriggerEvent* event) = 0;
    virtual const Vector3* GetPosition() const = 0;
    virtual void SetTransform(const math3d::Transform& transform) = 0;
    // 1 a box, 2 a sphere; any other type is logged and keeps the zone.
    virtual void SetZoneType(int32_t type) = 0;
    virtual void SetEnable(bool on) = 0;
    virtual ~ISceneTrigger() = default;
};

}  // namespace zubo::world
