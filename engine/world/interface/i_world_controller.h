#pragma once

#include <cstdint>

namespace zubo::world {

// World-wide display settings that outlive every scene, and the two generators effect instances draw
// their seeds from ("world" script module, effects). Main thread.
class IWorldController {
public:
    virtual ~IWorldController() = default;
    // In [0, 1].
    virtual float GetSpritesPercent() = 0;
    virtual void SetSpritesPercent(float percent) = 0;
    // In [0, 4].
    virtual int32_t GetSfxRenderLevel() = 0;
    virtual void SetSfxRenderLevel(int32_t level) = 0;
    virtual bool GetIsSfxMergeRender() = 0;
    virtual void SetIsSfxMergeRender(bool on) = 0;
    virtual void SetSfxShakeRecvPos(float x, float y, float z) = 0;
    virtual void GetSfxShakeRecvPos(float& x, float& y, float& z) = 0;
    virtual void SetSfxShakeWorkDist(float distance) = 0;
    // Never negative.
    virtual int32_t GetProgressHidingTime() = 0;
    virtual void SetProgressHidingTime(int32_t time) = 0;
    // Handed to the terrain module when it is loaded.
    virtual void SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) = 0;
    virtual void SetSamplerMipmapLodBias(float bias) = 0;
    virtual void SetWaterTechnique(int32_t techType) = 0;
    // The stored squared distance of level 0 to 3; 0 for any other index.
    virtual float GetLodDistanceSquared(uint32_t index) = 0;
    // A negative first distance counts as 0, a second of 0 as twice the first.
    virtual void SetLodDistances(float a, float b, float c, float d) = 0;
    // An effect instance's seed in [0, 1000000) from the first generator, or from the second.
    virtual uint32_t DrawEffectSeed(bool fromSecond) = 0;
};

}  // namespace zubo::world
