#pragma once

#include <cstdint>

namespace zubo::world {

class ICollisionBody;
class ICollisionMesh;

// The collision module's side of a model's collision: the collision object made from a mesh's collider
// data, and the filter (mask) and group a model takes when its own is left at 0. Absent, models collide
// with nothing. Main thread.
class IModelCollision {
public:
    virtual ~IModelCollision() = default;
    // One reference for the caller; null when the data makes none.
    virtual ICollisionBody* CreateObject(ICollisionMesh& collider) = 0;
    // On, visible and hidden models take filters and groups of their own; off, the defaults.
    virtual bool IsVisibilityFilterOn() = 0;
    virtual uint16_t GetDefaultFilter() = 0;
    virtual uint16_t GetVisibleFilter() = 0;
    virtual uint16_t GetHiddenFilter() = 0;
    virtual uint16_t GetDefaultGroup() = 0;
    virtual uint16_t GetVisibleGroup() = 0;
    virtual uint16_t GetHiddenGroup() = 0;
};

// Process-wide; the collision module sets it at start-up. Null clears it.
void SetModelCollision(IModelCollision* collision);
IModelCollision* GetModelCollision();

}  // namespace zubo::world
