#pragma once

#include "engine/world/space/i_space_object.h"

namespace zubo::world {

class IModelBase;
struct PhysicsDescription;

// The collision module's side of a model's physics: whether a physics description makes the model
// physical, and the listener (a ragdoll or a rigid body) that follows it. Absent, models go without.
class IModelPhysicsMaker {
public:
    virtual ~IModelPhysicsMaker() = default;
    virtual bool MakesPhysical(IModelBase& model, const PhysicsDescription& description) = 0;
    // Null when the description gives no listener; the model owns what it gets.
    virtual ISpaceObject::IPhysicsListener* CreateListener(IModelBase& model,
                                                           const PhysicsDescription& description) = 0;
};

// Process-wide; the collision module sets it at start-up. Null clears it. Main thread.
void SetModelPhysicsMaker(IModelPhysicsMaker* maker);
IModelPhysicsMaker* GetModelPhysicsMaker();

}  // namespace zubo::world
