#pragma once

#include <string>

#include "engine/world/space/i_object_scene.h"

namespace zubo::world::testing {

// The scene as its objects ask it, answering nothing: no objects, managers, groups, sky or render
// dependencies; only the active camera is kept. Doubles derive from it.
class NullObjectScene : public IObjectScene {
public:
    bool SetActiveCamera(ICamera* camera) override {
        activeCamera = camera;
        return true;
    }
    ICamera* GetActiveCamera() const override { return activeCamera; }
    bool AddObject(ISpaceObject*) override { return false; }
    IObjectMgr* GetObjectMgr(uint32_t) const override { return nullptr; }
    SpaceNode* GetRoot() const override { return nullptr; }
    ObjectGroup* GetObjectGroup(const char*, bool) override { return nullptr; }
    float GetDayTime() const override { return 0.0f; }
    const std::string& GetSkyBoxPath() const override { return skyBoxPath; }
    void SetEnvironmentShadowAlpha(float) override {}
    bool IsSimUiVisible() const override { return false; }
    bool AddRenderDependency(IRenderDependency*) override { return false; }
    bool RemoveRenderDependency(IRenderDependency*) override { return false; }
    void FrustumCast(const math3d::Frustum&, IQuery&) override {}
    void AabbCast(const math3d::BoundingBox&, IObjectQuery&, const char*) override {}
    void SubmitObjectAlone(ISpaceObject&, render::ISceneContext&) override {}
    void SubmitGeometryAlone(ISpaceObject&, render::ISceneContext&) override {}

    ICamera* activeCamera = nullptr;
    std::string skyBoxPath;
};

}  // namespace zubo::world::testing
