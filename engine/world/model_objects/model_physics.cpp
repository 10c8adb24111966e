// The physics a model's description gives it.
#include <atomic>

#include "engine/world/space/i_model_physics_maker.h"
#include "engine/world/space/i_ragdoll.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

// Read by models made on loader threads.
std::atomic<IModelPhysicsMaker*> g_physicsMaker{nullptr};

}  // namespace

void SetModelPhysicsMaker(IModelPhysicsMaker* maker) { g_physicsMaker.store(maker); }

IModelPhysicsMaker* GetModelPhysicsMaker() { return g_physicsMaker.load(); }

IRagdoll* Model::GetRagdoll() const { return dynamic_cast<IRagdoll*>(GetPhysicsListener()); }

bool Model::SetupPhysics() {
    IModelPhysicsMaker* maker = GetModelPhysicsMaker();
    if (GetPhysicsListener() != nullptr || maker == nullptr || !HasPhysics())
        return false;
    const MeshData& data = *segments.front()->GetMeshData();
    const PhysicsDescription& description = *data.GetPhysics();
    if (maker->MakesPhysical(*this, description))
        physicsCreated = true;
    ISpaceObject::IPhysicsListener* listener = maker->CreateListener(*this, description);
    if (listener == nullptr)
        return false;
    SetPhysicsListener(listener);
    // Made disabled: the model's physics switch turns it on.
    listener->SetEnabled(false);
    // A ragdoll (a skinned model's) takes the sounds beside the description.
    auto* ragdoll = dynamic_cast<IRagdoll*>(listener);
    if (ragdoll != nullptr && data.GetPhysicsSound() != nullptr)
        ragdoll->LoadSounds(*data.GetPhysicsSound());
    return true;
}

}  // namespace zubo::world
