#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/lighting/shadow_fit.h"
#include "engine/world/interface/i_render_dependency.h"

namespace zubo::render {
class ICameraBase;
class ISceneContext;
}  // namespace zubo::render

namespace zubo::world {

class ILight;
class ISpaceObject;
class IVisibleObject;
class ModelInstanceRenderer;
class IObjectScene;

// The scene's render dependency of a shadow-casting light: each frame, before the scene's view, it
// collects the light's casters, fits the shadow camera of the light's map around them and puts them
// into the map's queue, which the renderer's shadow pass draws. Owned by its light, held by the scene
// while the light's shadow is on. Main thread.
class ShadowMapDependency : public IRenderDependency {
public:
    static constexpr uint32_t kReservedCasters = 200;

    // Reads the three clip options; the instancing front end only with `world`/`MergeStaticShadowMap`.
    explicit ShadowMapDependency(ILight& light);
    virtual ~ShadowMapDependency();
    ShadowMapDependency(const ShadowMapDependency&) = delete;
    ShadowMapDependency& operator=(const ShadowMapDependency&) = delete;

    uint16_t GetId() const override { return id; }
    bool GoesLast() const override { return false; }
    bool IsGlobal() const override { return false; }
    void SetScene(IWorldScene* value) override { scene = value; }
    IWorldScene* GetScene() const { return scene; }
    // Without the light's shadow map, or outside a scene, nothing changes.
    void Render() override;
    // Fits the camera and collects the casters; false: nothing to draw. This one only prepares the
    // front end's baskets.
    virtual bool Fit(render::ICameraBase& camera);
    // Empties the casters drawn one by one.
    void Clear() { individualCasters.clear(); }

    ILight& GetLight() const { return light; }
    const std::vector<ISpaceObject*>& GetIndividualCasters() const { return individualCasters; }
    const std::vector<ISpaceObject*>& GetCollectedCasters() const { return collectedCasters; }
    ModelInstanceRenderer* GetInstanceRenderer() const { return instancing.get(); }
    const ShadowClip& GetClip() const { return clip; }

    // The light's warp switch and factor (its LiSPSM settings).
    bool lispsmEnabled = false;
    float lispsmRate = 1.0f;

protected:
    // The scene the dependency serves, when it is a world scene.
    IObjectScene* GetServedScene() const;
    // Collected casters the front end does not take are drawn one by one.
    void SortCollected();
    // Hands the fit to the render light.
    void ApplyToLight(const ShadowFitResult& result);

    std::vector<ISpaceObject*> individualCasters;
    std::vector<ISpaceObject*> collectedCasters;
    std::unique_ptr<ModelInstanceRenderer> instancing;
    ShadowClip clip;

private:
    ILight& light;
    uint16_t id;
    IWorldScene* scene = nullptr;
};

// A directional light's: fitted to the active camera's view (the light's caster radius 0) or to a box
// of that radius at the caster distance in front of the camera.
class DirLightShadowMapDependency final : public ShadowMapDependency {
public:
    using ShadowMapDependency::ShadowMapDependency;
    bool Fit(render::ICameraBase& camera) override;

private:
    // The light's world direction; straight down for a light without a node.
    Vector3 LightDirection() const;
    bool FitToView(IObjectScene& scene, render::ICameraBase& camera);
    bool FitToBox(IObjectScene& scene, render::ICameraBase& camera, float distance, float extent, bool keepBox);

    // A frame's fit inputs, kept for their storage.
    std::vector<ISpaceObject*> receivers;
    std::vector<IVisibleObject*> boxCasters;
    WarpInputs warp;
    BoxFitInputs boxFit;
};

// A point light's: an orthographic view of the box the light's range reaches.
class PointLightShadowMapDependency final : public ShadowMapDependency {
public:
    using ShadowMapDependency::ShadowMapDependency;
    bool Fit(render::ICameraBase& camera) override;
};

}  // namespace zubo::world
