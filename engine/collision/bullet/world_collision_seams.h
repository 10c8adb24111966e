#pragma once

#include <memory>

#include "engine/world/space/i_model_collision.h"
#include "engine/world/space/i_model_physics_maker.h"
#include "engine/world/model/i_collision_mesh_maker.h"

namespace zubo::collision {

class ColSystem;
class MeshData;

// A mesh's collider as its mesh data caches it: built mesh data of the collision system.
class ColliderMesh final : public world::ICollisionMesh {
public:
    // Takes over the maker's reference.
    ColliderMesh(MeshData& data, bool warnings) : data(data), warnings(warnings) {}
    ~ColliderMesh() override;
    ColliderMesh(const ColliderMesh&) = delete;
    ColliderMesh& operator=(const ColliderMesh&) = delete;

    bool HadWarnings() override { return warnings; }
    MeshData& GetData() const { return data; }

private:
    MeshData& data;
    bool warnings;
};

// What the world's models and mesh data ask of collision, answered by the collision system: collider
// meshes, the static objects made from them, the default filters and groups, and models' rigid bodies
// and ragdolls. Installed while the module runs.
class WorldCollisionSeams final : public world::IModelCollision,
                                  public world::ICollisionMeshMaker,
                                  public world::IModelPhysicsMaker {
public:
    explicit WorldCollisionSeams(ColSystem& system) : system(system) {}

    void Install();
    void Uninstall();

    world::ICollisionBody* CreateObject(world::ICollisionMesh& collider) override;
    bool IsVisibilityFilterOn() override;
    uint16_t GetDefaultFilter() override;
    uint16_t GetVisibleFilter() override;
    uint16_t GetHiddenFilter() override;
    uint16_t GetDefaultGroup() override;
    uint16_t GetVisibleGroup() override;
    uint16_t GetHiddenGroup() override;
    // Warnings: triangles naming vertices beyond the count, left out.
    std::unique_ptr<world::ICollisionMesh> CreateMesh(const float* positions, uint32_t indexCount, uint32_t vertexCount,
                                                      const uint16_t* indices, const uint32_t* colours) override;

    bool MakesPhysical(world::IModelBase& model, const world::PhysicsDescription& description) override;
    // A ragdoll for a skinned model with bones; null for any other.
    world::ISpaceObject::IPhysicsListener* CreateListener(world::IModelBase& model,
                                                          const world::PhysicsDescription& description) override;

private:
    ColSystem& system;
};

}  // namespace zubo::collision
