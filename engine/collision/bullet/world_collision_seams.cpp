/*
 * Connects the world module's models to the collision system. Install registers this one object
 * for three roles: making collider meshes, making static bodies from them, and giving models rigid
 * bodies or ragdolls. A mesh first becomes a ColliderMesh through CreateMesh, and CreateObject
 * later turns that collider into a body. The filter and group getters read the system at each
 * call, so they follow its current settings.
 */
#include "engine/collision/bullet/world_collision_seams.h"

#include <limits>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/ragdoll.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::collision {

// Gives back the reference taken over at construction; objects made from the data hold their own,
// so they can outlive the collider.
ColliderMesh::~ColliderMesh() { data.Release(); }

void WorldCollisionSeams::Install() {
    world::SetModelCollision(this);
    world::SetCollisionMeshMaker(this);
    world::SetModelPhysicsMaker(this);
}

// Clears a slot only while it still points here, so a maker registered later by someone else stays
// in place.
void WorldCollisionSeams::Uninstall() {
    if (world::GetModelCollision() == this)
        world::SetModelCollision(nullptr);
    if (world::GetCollisionMeshMaker() == this)
        world::SetCollisionMeshMaker(nullptr);
    if (world::GetModelPhysicsMaker() == this)
        world::SetModelPhysicsMaker(nullptr);
}

bool WorldCollisionSeams::MakesPhysical(world::IModelBase& model, const world::PhysicsDescription& description) {
    return system.CreateRigidBodies(dynamic_cast<world::Model*>(&model), &description);
}

world::ISpaceObject::IPhysicsListener* WorldCollisionSeams::CreateListener(
    world::IModelBase& model, const world::PhysicsDescription& description) {
    auto* skinned = dynamic_cast<world::ModelSkeletal*>(&model);
    if (skinned == nullptr || skinned->GetAnimation() == nullptr || skinned->GetBoneCount() == 0)
        return nullptr;
    return Ragdoll::Create(MakeRagdollModel(skinned), &description);
}

world::ICollisionBody* WorldCollisionSeams::CreateObject(world::ICollisionMesh& collider) {
    // A collider of another implementation has no mesh data to build from and gives null.
    auto* mesh = dynamic_cast<ColliderMesh*>(&collider);
    if (mesh == nullptr)
        return nullptr;
    // Zero mass makes the body static.
    return static_cast<ColMesh*>(system.CreateMeshObject(0.0f, &mesh->GetData()));
}

bool WorldCollisionSeams::IsVisibilityFilterOn() { return system.IsCollisionGroupEnabled(); }

uint16_t WorldCollisionSeams::GetDefaultFilter() { return system.GetDefaultFilter(); }

uint16_t WorldCollisionSeams::GetVisibleFilter() { return system.GetVisibleModelFilter(); }

uint16_t WorldCollisionSeams::GetHiddenFilter() { return system.GetInvisibleModelFilter(); }

uint16_t WorldCollisionSeams::GetDefaultGroup() { return system.GetDefaultGroup(); }

uint16_t WorldCollisionSeams::GetVisibleGroup() { return system.GetVisibleModelGroup(); }

uint16_t WorldCollisionSeams::GetHiddenGroup() { return system.GetInvisibleModelGroup(); }

std::unique_ptr<world::ICollisionMesh> WorldCollisionSeams::CreateMesh(const float* positions, uint32_t indexCount,
                                                                       uint32_t vertexCount, const uint16_t* indices,
                                                                       const uint32_t* colours) {
    // The system takes signed 32-bit counts: 3000000000 would arrive as -1294967296, so anything
    // above 2147483647 is refused first.
    constexpr uint32_t kLimit = uint32_t(std::numeric_limits<int32_t>::max());
    if (indexCount > kLimit || vertexCount > kLimit)
        return nullptr;
    // The positions are read as packed Vector3 values, three floats a vertex without padding.
    auto* data =
        dynamic_cast<MeshData*>(system.CreateMeshData(reinterpret_cast<const Vector3*>(positions), int32_t(vertexCount),
                                                      indices, int32_t(indexCount), colours, false));
    if (data == nullptr)
        return nullptr;
    // The new reference passes to the collider, so it is not released here.
    return std::make_unique<ColliderMesh>(*data, data->GetDroppedTriangleCount() > 0);
}

}  // namespace zubo::collision
