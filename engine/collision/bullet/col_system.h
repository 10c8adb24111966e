#pragma once

#include <atomic>
#include <vector>

#include "engine/collision/bullet/physics_worker.h"
#include "engine/collision/interface/i_collision.h"

namespace zubo::collision {

class SceneCol;

// The collision system: the process-wide maker of scene worlds and collision objects, keeper of the
// default groups, filters, triangle colour and margin, and stepper of every world once a frame, on the
// physics thread when it runs. Main thread, except that the creators run on loader workers too.
class ColSystem final : public ICollision {
public:
    static ColSystem& Instance();

    void DestroyAllScenes() override;
    bool IsPhysx() const override { return false; }
    void WaitPhysics() override;
    void Update(float dt) override;
    void AfterStep() override {}
    // Each world's per-frame pass over its ragdolls.
    void UpdateScenes() override;
    bool KickPhysics() override;
    void CreateModelMeshes(world::ISpaceNode& node, std::vector<IColObject*>& out) override;
    void LoadSceneNodeCollision(world::SceneNode& node) override;
    ISceneCol* CreateSceneCol() override;
    IColObject* CreateSphere(float radius, float mass) override;
    IColObject* CreateCylinder(float halfHeight, float radius, float mass) override;
    IColObject* CreateMeshObject(float mass, IColMeshData* data) override;
    IColMesh* CreateColMesh(float mass) override;
    IColObject* CreateBox(float halfX, float halfY, float halfZ, float mass) override;
    IColObject* CreateCapsule(float radius, float height, float mass) override;
    IColObject* CreateColTerrain(const ColTerrainDesc& desc) override;
    IColObject* CreateConvexHull(const Vector3* points, int32_t count, float mass) override;
    bool CreateRigidBodies(world::Model* model, const world::PhysicsDescription* description) override;
    IColMeshData* CreateMeshData(const Vector3* vertices, int32_t vertexCount, const uint16_t* indices,
                                 int32_t indexCount, const uint32_t* colours, bool flipNormals) override;
    void SetDefaultMargin(float margin) override;
    float GetDefaultMargin() const override;
    bool GetWriteMaskAndGroup() const override { return writeMaskAndGroup.load(kRelaxed); }
    void SetWriteMaskAndGroup(bool on) override { writeMaskAndGroup.store(on, kRelaxed); }
    void EnableCollisionGroup(bool on) override { collisionGroupEnabled.store(on, kRelaxed); }
    bool IsCollisionGroupEnabled() const override { return collisionGroupEnabled.load(kRelaxed); }
    void EnableSimulation(bool on) override { simulationEnabled.store(on, kRelaxed); }
    bool IsSimulationEnabled() const override { return simulationEnabled.load(kRelaxed); }
    void SetVisibleModelGroupAndFilter(uint16_t group, uint16_t filter) override;
    uint16_t GetInvisibleModelGroup() const override { return invisibleGroup.load(kRelaxed); }
    uint16_t GetInvisibleModelFilter() const override { return invisibleFilter.load(kRelaxed); }
    void SetInvisibleModelGroupAndFilter(uint16_t group, uint16_t filter) override;
    uint16_t GetVisibleModelGroup() const override { return visibleGroup.load(kRelaxed); }
    uint16_t GetVisibleModelFilter() const override { return visibleFilter.load(kRelaxed); }
    void SetDefaultGroupAndFilter(uint16_t group, uint16_t filter, uint32_t colour) override;
    uint16_t GetDefaultGroup() const override { return defaultGroup.load(kRelaxed); }
    uint16_t GetDefaultFilter() const override { return defaultFilter.load(kRelaxed); }

    uint32_t GetDefaultTriangleColour() const { return defaultColour.load(kRelaxed); }
    // From KickPhysics until WaitPhysics, while the physics thread steps the worlds.
    bool IsStepInProgress() const { return stepInProgress.load(std::memory_order_acquire); }
    // The physics thread steps the worlds from now on; false when it cannot start.
    bool StartPhysicsThread();
    // Waits for a step in progress and ends the thread.
    void StopPhysicsThread();
    // Every world's debug drawer goes (the renderer goes before the worlds).
    void RemoveDebugDrawers();
    bool IsPhysicsThreadRunning() const { return worker.IsRunning(); }
    // The scene worlds leave the list as they are destroyed.
    void RemoveScene(SceneCol* scene);
    int32_t GetSceneCount() const { return static_cast<int32_t>(scenes.size()); }
    // The time gathered for the next step.
    float GetAccumulatedTime() const { return accumulatedTime; }

private:
    ColSystem();
    // Steps every world with the gathered time and starts gathering again.
    void StepScenes();
    // The default group and filter on a new object.
    template <typename Object>
    Object* WithDefaults(Object* object) const {
        object->SetMask(GetDefaultFilter());
        object->SetGroup(GetDefaultGroup());
        return object;
    }

    static constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

    std::vector<SceneCol*> scenes;
    // The defaults are read by creators on loader workers too.
    std::atomic<uint16_t> defaultGroup{0};
    std::atomic<uint16_t> defaultFilter{0};
    std::atomic<uint16_t> visibleGroup{0};
    std::atomic<uint16_t> visibleFilter{0};
    std::atomic<uint16_t> invisibleGroup{0};
    std::atomic<uint16_t> invisibleFilter{0};
    std::atomic<uint32_t> defaultColour{0};
    std::atomic<bool> stepInProgress{false};
    std::atomic<bool> simulationEnabled{true};
    PhysicsWorker worker;
    // Written by Update on the main thread; read and reset only by the step between KickPhysics and
    // WaitPhysics.
    float accumulatedTime = 0.0f;
    std::atomic<bool> writeMaskAndGroup{false};
    std::atomic<bool> collisionGroupEnabled{false};
};

}  // namespace zubo::collision
