#pragma once

#include <cstdint>

namespace zubo::render {

class IMaterial;
class ITexture;
class RenderTarget;

// The post-process pipeline as the kinds that draw into its targets reach it.
class IExtTargets {
public:
    // The render target of the pipeline target of that name; null when it is missing or has no surface.
    virtual RenderTarget* FindTarget(const char* name) = 0;
    // The pipeline's scene depth texture; null without one.
    virtual ITexture* GetSceneDepthTexture() = 0;
    virtual bool IsStageEnabled(const char* name) = 0;
    // The material of a stage's pass; null when either is missing.
    virtual IMaterial* GetStageMaterial(const char* name, int32_t pass) = 0;

protected:
    ~IExtTargets() = default;
};

}  // namespace zubo::render
