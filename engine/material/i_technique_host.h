#pragma once

#include <cstdint>

namespace zubo::device {
class ZuboDevice;
}

namespace zubo::render {

class IEffectMgr;
class IPostProcessTargetLookup;
class IRenderer;

// What techniques and their manager use of the renderer, its device and the loader.
class ITechniqueHost {
public:
    virtual IEffectMgr& GetEffectMgr() = 0;
    virtual device::ZuboDevice& GetDevice() = 0;
    // Null while no renderer runs; then no texture is looked up.
    virtual IRenderer* GetRenderer() = 0;
    // Null while no post-process pipeline runs; then no technique is bound to a target.
    virtual IPostProcessTargetLookup* GetPostProcessTargets() = 0;
    // Added to every technique's macro key.
    virtual int32_t GetShadingLevel() = 0;
    // The renderer's value of "SP_QUALITY_LEVEL".
    virtual int32_t GetShaderQualityLevel() = 0;
    virtual int32_t GetDebugViewMode() = 0;
    // The asynchronous loader's mode flag: while it is set, techniques are not shared.
    virtual bool GetLoaderModeFlag() = 0;
    // The option render/EffectCacheBehavior.
    virtual uint32_t GetEffectCacheBehaviorOption() = 0;

protected:
    ~ITechniqueHost() = default;
};

}  // namespace zubo::render
