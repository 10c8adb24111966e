/*
 * Lets code that needs a collision system run with no physics behind it. The Create calls for
 * scenes, shapes and meshes return null, the stepping calls return at once, and the group, filter
 * and margin setters forget what they are given. The simulation switch is the exception: it is
 * stored and read back.
 */
#pragma once

#include "engine/collision/interface/i_collision.h"

namespace zubo::testing {

// A collision system that makes nothing and steps nothing; doubles override what they record.
class NullCollision : public collision::ICollision {
public:
    void DestroyAllScenes() override {}
    bool IsPhysx() const override { return false; }
    void WaitPhysics() override {}
    void Update(float) override {}
    void AfterStep() override {}
    void UpdateScenes() override {}
    // False on each call, so a caller that waits only after a kick that answered true has nothing
    // to wait for.
    bool KickPhysics() override { return false; }
    // The vector is left as it came, without new objects and without losing old ones.
    void CreateModelMeshes(world::ISpaceNode&, std::vector<collision::IColObject*>&) override {}
    void LoadSceneNodeCollision(world::SceneNode&) override {}
    // Null here and in the shape calls below is the normal answer, so code under test has to
    // accept a missing object or its double must override the call.
    collision::ISceneCol* CreateSceneCol() override { return nullptr; }
    collision::IColObject* CreateSphere(float, float) override { return nullptr; }
    collision::IColObject* CreateCylinder(float, float, float) override { return nullptr; }
    collision::IColObject* CreateMeshObject(float, collision::IColMeshData*) override { return nullptr; }
    collision::IColMesh* CreateColMesh(float) override { return nullptr; }
    collision::IColObject* CreateBox(float, float, float, float) override { return nullptr; }
    collision::IColObject* CreateCapsule(float, float, float) override { return nullptr; }
    collision::IColObject* CreateColTerrain(const collision::ColTerrainDesc&) override { return nullptr; }
    collision::IColObject* CreateConvexHull(const Vector3*, int32_t, float) override { return nullptr; }
    bool CreateRigidBodies(world::Model*, const world::PhysicsDescription*) override { return false; }
    collision::IColMeshData* CreateMeshData(const Vector3*, int32_t, const uint16_t*, int32_t, const uint32_t*,
                                            bool) override {
        return nullptr;
    }
    // Dropped: after SetDefaultMargin(0.5f), GetDefaultMargin still answers 0.0f.
    void SetDefaultMargin(float) override {}
    float GetDefaultMargin() const override { return 0.0f; }
    bool GetWriteMaskAndGroup() const override { return false; }
    void SetWriteMaskAndGroup(bool) override {}
    void EnableCollisionGroup(bool) override {}
    bool IsCollisionGroupEnabled() const override { return false; }
    // Stored, so code that switches the simulation off and later restores the earlier state can be
    // checked through IsSimulationEnabled or the field.
    void EnableSimulation(bool on) override { simulation = on; }
    bool IsSimulationEnabled() const override { return simulation; }
    void SetVisibleModelGroupAndFilter(uint16_t, uint16_t) override {}
    uint16_t GetInvisibleModelGroup() const override { return 0; }
    uint16_t GetInvisibleModelFilter() const override { return 0; }
    void SetInvisibleModelGroupAndFilter(uint16_t, uint16_t) override {}
    uint16_t GetVisibleModelGroup() const override { return 0; }
    uint16_t GetVisibleModelFilter() const override { return 0; }
    void SetDefaultGroupAndFilter(uint16_t, uint16_t, uint32_t) override {}
    uint16_t GetDefaultGroup() const override { return 0; }
    uint16_t GetDefaultFilter() const override { return 0; }

    // On from the start, so code that steps only while the simulation is enabled runs without
    // setup. It is public: a test can set or read it without a call.
    bool simulation = true;
};

}  // namespace zubo::testing
