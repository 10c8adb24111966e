#pragma once

#include <cstdint>

#include "engine/world_scene/i_render_dependency.h"

namespace zubo::world {

class ILight;

// The scene's render dependency of a shadow-casting light, with the light's LiSPSM switch and rate. It
// collects no work yet: the shadow pass that fills the light's map is not part of the program.
class ShadowMapDependency : public IRenderDependency {
public:
    explicit ShadowMapDependency(ILight& light);
    virtual ~ShadowMapDependency() = default;

    uint16_t GetId() const override { return id; }
    bool GoesLast() const override { return false; }
    bool IsGlobal() const override { return false; }
    void SetScene(IWorldScene* value) override { scene = value; }
    IWorldScene* GetScene() const { return scene; }
    // Empties the collected work; the dependency stays.
    void Clear() {}

    ILight& GetLight() const { return light; }
    bool lispsmEnabled = false;
    float lispsmRate = 1.0f;

private:
    ILight& light;
    uint16_t id;
    IWorldScene* scene = nullptr;
};

class DirLightShadowMapDependency final : public ShadowMapDependency {
public:
    using ShadowMapDependency::ShadowMapDependency;
};

class PointLightShadowMapDependency final : public ShadowMapDependency {
public:
    using ShadowMapDependency::ShadowMapDependency;
};

}  // namespace zubo::world
