#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::world {
class ISpaceNode;
class Model;
class SceneNode;
struct PhysicsDescription;
}  // namespace zubo::world

namespace zubo::collision {

class IColMesh;
class IColMeshData;
class IColObject;
class ISceneCol;
struct ColTerrainDesc;

// The collision system ("ICollision_1_9"): scene worlds, collision objects and their defaults, and the
// stepping of every world once a frame, optionally on a physics thread. Creators answer one reference,
// or null for a negative or not finite size. Main thread, except that creators may run on loader workers.
class ICollision {
public:
    virtual ~ICollision() = default;

    // Destroys every scene world.
    virtual void DestroyAllScenes() = 0;
    virtual bool IsPhysx() const = 0;

    // The frame's protocol: WaitPhysics as the frame step begins, Update (frame seconds) and AfterStep
    // after the frame listeners, UpdateScenes in the game's update, KickPhysics in the display step.
    // With the physics thread, waits for the step that KickPhysics started.
    virtual void WaitPhysics() = 0;
    // Steps the worlds (without the physics thread) with the time gathered since the last step, runs
    // their post-steps, then gathers dt.
    virtual void Update(float dt) = 0;
    virtual void AfterStep() = 0;
    virtual void UpdateScenes() = 0;
    // With the physics thread, starts a step once 0.016 s have gathered; whether it did.
    virtual bool KickPhysics() = 0;
    // While off, the worlds are not stepped: bodies keep their places and the gathered time is dropped.
    virtual void EnableSimulation(bool on) = 0;
    virtual bool IsSimulationEnabled() const = 0;

    // Static triangle-mesh objects of the node's child models that need collision, one a group and mask.
    virtual void CreateModelMeshes(world::ISpaceNode& node, std::vector<IColObject*>& out) = 0;
    // The collision data of a scene file's node: its bodies from CreateModelMeshes. Runs where the file is
    // read, on a loader thread too.
    virtual void LoadSceneNodeCollision(world::SceneNode& node) = 0;
    virtual ISceneCol* CreateSceneCol() = 0;

    virtual IColObject* CreateSphere(float radius, float mass) = 0;
    // Zero sizes are refused too.
    virtual IColObject* CreateCylinder(float halfHeight, float radius, float mass) = 0;
    // A triangle-mesh object over existing data; the object takes a reference to it.
    virtual IColObject* CreateMeshObject(float mass, IColMeshData* data) = 0;
    // An empty triangle-mesh object.
    virtual IColMesh* CreateColMesh(float mass) = 0;
    virtual IColObject* CreateBox(float halfX, float halfY, float halfZ, float mass) = 0;
    // The height is the cylindrical part's, along y.
    virtual IColObject* CreateCapsule(float radius, float height, float mass) = 0;
    virtual IColObject* CreateColTerrain(const ColTerrainDesc& desc) = 0;
    // Points in engine coordinates.
    virtual IColObject* CreateConvexHull(const Vector3* points, int32_t count, float mass) = 0;
    // The bodies of the description's rigid shapes, bound to the model; whether it lists any.
    virtual bool CreateRigidBodies(world::Model* model, const world::PhysicsDescription* description) = 0;
    // Built at once; colours are per vertex, or null for the default triangle colour.
    virtual IColMeshData* CreateMeshData(const Vector3* vertices, int32_t vertexCount, const uint16_t* indices,
                                         int32_t indexCount, const uint32_t* colours, bool flipNormals) = 0;

    // The margin of every new shape but spheres.
    virtual void SetDefaultMargin(float margin) = 0;
    virtual float GetDefaultMargin() const = 0;
    // On, objects enter a world with their own group and mask as the library's filter.
    virtual bool GetWriteMaskAndGroup() const = 0;
    virtual void SetWriteMaskAndGroup(bool on) = 0;
    // On, models take the visible or invisible model group and filter; off, the defaults.
    virtual void EnableCollisionGroup(bool on) = 0;
    virtual bool IsCollisionGroupEnabled() const = 0;
    virtual void SetVisibleModelGroupAndFilter(uint16_t group, uint16_t filter) = 0;
    virtual uint16_t GetInvisibleModelGroup() const = 0;
    virtual uint16_t GetInvisibleModelFilter() const = 0;
    virtual void SetInvisibleModelGroupAndFilter(uint16_t group, uint16_t filter) = 0;
    virtual uint16_t GetVisibleModelGroup() const = 0;
    virtual uint16_t GetVisibleModelFilter() const = 0;
    // The group and mask of new objects, and the colour of triangles added without colours.
    virtual void SetDefaultGroupAndFilter(uint16_t group, uint16_t filter, uint32_t colour) = 0;
    virtual uint16_t GetDefaultGroup() const = 0;
    virtual uint16_t GetDefaultFilter() const = 0;
};

}  // namespace zubo::collision
