#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/shadow/shadow_map.h"

namespace zubo::render {

class IShadowBlur;
class RenderTarget;

// A direction light's map: a full depth texture drawn from the light and a 2x2 one swapped in while
// the light's shadow is inactive; a colour target instead when the device lacks depth textures or
// the exponential mode is on, which also makes the second colour target its blur will draw into.
class DirLightShadowMap final : public ShadowMap {
public:
    DirLightShadowMap(ShadowMapMgr& manager, LightBase* light);
    ~DirLightShadowMap() override;

    void Create() override;
    device::DeviceTexture* GetTexture() override;
    ITexture* GetSampledTexture() override;
    ITexture* GetDepthTexture() override { return depthTexture; }
    void DestroyTextures() override;
    void Render() override;

    ITexture* GetSmallDepthTexture() const { return smallDepthTexture; }
    ITexture* GetColorTexture() const { return colorTexture; }
    RenderTarget* GetSecondTarget() const { return secondTarget; }
    bool IsSmallDepthInUse() const { return smallDepthInUse; }
    RenderTarget* GetTarget() const { return target; }
    bool NeedsClear() const { return needsClear; }

private:
    // A target on the texture with the map's viewport and the full depth texture, or null.
    RenderTarget* MakeColorTarget(ITexture* texture);
    void FitTarget(RenderTarget& made);

    ITexture* depthTexture = nullptr;
    ITexture* smallDepthTexture = nullptr;
    ITexture* colorTexture = nullptr;
    bool smallDepthInUse = false;
    RenderTarget* target = nullptr;
    ITexture* secondColorTexture = nullptr;
    RenderTarget* secondTarget = nullptr;
    bool needsClear = true;
    std::unique_ptr<IShadowBlur> blur;
    int32_t lastShadowActive = 0;
};

}  // namespace zubo::render
