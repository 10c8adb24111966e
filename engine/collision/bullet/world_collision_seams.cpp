#include "engine/collision/bullet/world_collision_seams.h"

#include <limits>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"

namespace zubo::collision {

ColliderMesh::~ColliderMesh() { data.Release(); }

void WorldCollisionSeams::Install() {
    world::SetModelCollision(this);
    world::SetCollisionMeshMaker(this);
}

void WorldCollisionSeams::Uninstall() {
    if (world::GetModelCollision() == this)
        world::SetModelCollision(nullptr);
    if (world::GetCollisionMeshMaker() == this)
        world::SetCollisionMeshMaker(nullptr);
}

world::ICollisionBody* WorldCollisionSeams::CreateObject(world::ICollisionMesh& collider) {
    auto* mesh = dynamic_cast<ColliderMesh*>(&collider);
    if (mesh == nullptr)
        return nullptr;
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
    constexpr uint32_t kLimit = uint32_t(std::numeric_limits<int32_t>::max());
    if (indexCount > kLimit || vertexCount > kLimit)
        return nullptr;
    auto* data =
        dynamic_cast<MeshData*>(system.CreateMeshData(reinterpret_cast<const Vector3*>(positions), int32_t(vertexCount),
                                                      indices, int32_t(indexCount), colours, false));
    if (data == nullptr)
        return nullptr;
    return std::make_unique<ColliderMesh>(*data, data->GetDroppedTriangleCount() > 0);
}

}  // namespace zubo::collision
