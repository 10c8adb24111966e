#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {

class ILight;

// A dynamic point light for the life of the effect (kind 9): the light hangs on a child of the effect's
// node, so it moves with the effect, and its colours, range and intensity follow curves over the
// effect's normalised time; the light's node is scaled to its range. The light is made by the scene on
// the first activation or restart and goes with its node. Main thread.
class LightingFx final : public SfxBase, private ISpaceNode::IListener {
public:
    LightingFx() : SfxBase(9) {}

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    // On for true, off for false.
    void SetActive(bool on) override;
    void Restart() override;
    // Shut down, the light off.
    void Shutdown(bool directly) override;
    void ReleaseResources() override;
    void UpdateFrame() override;
    uint32_t GetMemSize() const override;

    // Null until made, and once its node went.
    ILight* GetLight() const { return light; }

private:
    ~LightingFx() override = default;

    void MakeLight();
    void OnDestroy(ISpaceNode* node) override;

    ILight* light = nullptr;
    Vector3 attenuation;
    math3d::ColorCurve diffuse;
    math3d::ColorCurve ambient;
    math3d::ColorCurve specular;
    math3d::Curve range;
    math3d::Curve intensity;
    math3d::Curve shadowAlpha;
    // The description never turns shadows on; the branch stays for descriptions that will.
    bool castShadow = false;
    float cutoffPower = 1.0f;
    float shadowBias = 0.0f;
    float shadowDepthBias = 0.1f;
    uint32_t priority = 0;
};

}  // namespace zubo::world
