#pragma once

#include <cstdint>
#include <string>

namespace zubo::math3d {
struct BoundingBox;
class Frustum;
}  // namespace zubo::math3d

namespace zubo::render {
class ISceneContext;
}

namespace zubo::world {

class ICamera;
class IObjectMgr;
class IObjectQuery;
class IQuery;
class IRenderDependency;
class ISpaceObject;
class ObjectGroup;
class SpaceNode;

// What the objects of a scene (cameras, lights and their shadow maps, mirrors, models, texts, sim-UI,
// the level-of-detail manager) ask of the scene they stand in; the scene implements it, and the
// objects reach it from the INodeScene of their node. Main thread.
class IObjectScene {
public:
    // Null clears it; a camera in no scene is added first; false (logged) for a camera of another scene.
    virtual bool SetActiveCamera(ICamera* camera) = 0;
    virtual ICamera* GetActiveCamera() const = 0;
    // Hangs the object under the scene's default node; false when its kind's manager refused it.
    virtual bool AddObject(ISpaceObject* object) = 0;
    virtual IObjectMgr* GetObjectMgr(uint32_t kind) const = 0;
    virtual SpaceNode* GetRoot() const = 0;
    // The group of that exact name; with `create`, a new one in the first free slot (null when all are taken).
    virtual ObjectGroup* GetObjectGroup(const char* name, bool create) = 0;
    // The time of day in seconds.
    virtual float GetDayTime() const = 0;
    // The sky box's path; while it is set, lights hand their shadow alpha to the environment.
    virtual const std::string& GetSkyBoxPath() const = 0;
    virtual void SetEnvironmentShadowAlpha(float alpha) = 0;
    virtual bool IsSimUiVisible() const = 0;
    // False (logged for null) for a dependency whose id the scene has; the new one is told of the scene.
    virtual bool AddRenderDependency(IRenderDependency* dependency) = 0;
    // False (logged for null) when the scene does not have it.
    virtual bool RemoveRenderDependency(IRenderDependency* dependency) = 0;
    // Every object whose culling sphere meets the frustum is visited, every other one culled.
    virtual void FrustumCast(const math3d::Frustum& frustum, IQuery& query) = 0;
    // Without a group, every object whose culling sphere meets the box; with one, the group's models whose
    // nodes' world boxes meet it. Each is handed to the visitor until it answers false.
    virtual void AabbCast(const math3d::BoundingBox& box, IObjectQuery& visitor, const char* group) = 0;
    // Puts one object's draws into another view's queue (a shadow map's, a mirror's).
    virtual void SubmitObjectAlone(ISpaceObject& object, render::ISceneContext& queue) = 0;
    // The same for a pass that wants the geometry alone (a shadow map's): an object with a geometry-only
    // form gives only that.
    virtual void SubmitGeometryAlone(ISpaceObject& object, render::ISceneContext& queue) = 0;

protected:
    ~IObjectScene() = default;
};

}  // namespace zubo::world
