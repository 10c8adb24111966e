#pragma once

#include <cstdint>

#include "engine/render/shadow/shadow_map.h"

namespace zubo::render {

class RenderTarget;

// A point light's dual-paraboloid map: one R32F colour texture twice as wide as high, the hemisphere
// facing away drawn into its right half and, with the light's shadow duplex, the other into its
// left half, both over one depth texture of the same size.
class PointLightShadowMap final : public ShadowMap {
public:
    PointLightShadowMap(ShadowMapMgr& manager, LightBase* light);
    ~PointLightShadowMap() override;

    void Create() override;
    device::DeviceTexture* GetTexture() override;
    ITexture* GetSampledTexture() override { return colorTexture; }
    void DestroyTextures() override;
    void Render() override;

    ITexture* GetColorTexture() const { return colorTexture; }
    RenderTarget* GetFirstTarget() const { return firstTarget; }
    RenderTarget* GetSecondTarget() const { return secondTarget; }

private:
    // A target over the colour texture whose viewport is the hemisphere at x.
    RenderTarget* MakeHemisphereTarget(uint32_t x);
    void DrawHemisphere(RenderTarget* hemisphere, bool& needsClear, float direction, bool draw);

    RenderTarget* secondTarget = nullptr;
    bool secondNeedsClear = true;
    RenderTarget* firstTarget = nullptr;
    bool firstNeedsClear = true;
    ITexture* depthTexture = nullptr;
    ITexture* colorTexture = nullptr;
};

}  // namespace zubo::render
