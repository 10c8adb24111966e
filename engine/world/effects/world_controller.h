#pragma once

#include <array>
#include <cstdint>

#include "engine/math3d/random.h"
#include "engine/world/interface/i_world.h"
#include "engine/world/interface/i_world_controller.h"

namespace zubo::world {

// The process-wide world controller, made on first use; its settings persist across scenes. It is also
// the world's texture sampler settings.
class WorldController final : public IWorldController, public ITextureSamplerSettings {
public:
    static WorldController& Instance();

    float GetSpritesPercent() override { return spritesPercent; }
    void SetSpritesPercent(float percent) override;
    int32_t GetSfxRenderLevel() override { return sfxRenderLevel; }
    // Clamped to 0..4; the live effects apply it at once.
    void SetSfxRenderLevel(int32_t level) override { SetSfxRenderLevel(level, true); }
    // The live effects keep their level until they next take it unless `applyNow`.
    void SetSfxRenderLevel(int32_t level, bool applyNow);
    bool GetIsSfxMergeRender() override { return sfxMergeRender; }
    void SetIsSfxMergeRender(bool on) override { sfxMergeRender = on; }
    void SetSfxShakeRecvPos(float x, float y, float z) override { shakeReceiver = {x, y, z}; }
    void GetSfxShakeRecvPos(float& x, float& y, float& z) override;
    void SetSfxShakeWorkDist(float distance) override { shakeWorkDistance = distance; }
    float GetSfxShakeWorkDist() const { return shakeWorkDistance; }
    int32_t GetProgressHidingTime() override { return progressHidingTime; }
    void SetProgressHidingTime(int32_t time) override { progressHidingTime = time < 0 ? 0 : time; }
    // To the terrain module, when one is loaded.
    void SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) override;
    void SetSamplerMipmapLodBias(float) override {}
    void SetMipmapLodBias(float bias) override { SetSamplerMipmapLodBias(bias); }
    // The renderer finds extension techniques by kind, not by name: the water technique has no taker.
    void SetWaterTechnique(int32_t techType) override;
    // The screen-size ratios below which skinned models skip animation frames, d1 >= d2 >= d3 >= d4;
    // all 0 (the start) updates every frame.
    void SetAnimSkipThresholds(const std::array<float, 4>& values) { animSkipThresholds = values; }
    const std::array<float, 4>& GetAnimSkipThresholds() const { return animSkipThresholds; }
    // The distances from which skinned models skip frames: one of 15 from the first (clamped to 0 or
    // more), one of 6 from the second (twice the first when 0), one of 2 from the third, odd frames only
    // from the fourth. Kept squared; a model of unit half-extent reaches a distance d where its ratio
    // falls to 1 / d, so the frame-skipping thresholds are the reciprocals (0 for a distance of 0).
    void SetSkeletonDistances(double first, double second, double third, double fourth);
    const std::array<double, 4>& GetSkeletonDistancesSquared() const { return skeletonDistancesSquared; }
    float GetLodDistanceSquared(uint32_t index) override { return index < 4 ? lodDistancesSquared[index] : 0.0f; }
    void SetLodDistances(float a, float b, float c, float d) override;
    uint32_t DrawEffectSeed(bool fromSecond) override;

    // Back to the values of a new process (tests).
    void Reset();

private:
    WorldController() { Reset(); }

    math3d::Random first;
    math3d::Random second;
    float spritesPercent = 1.0f;
    int32_t sfxRenderLevel = 4;
    bool sfxMergeRender = true;
    std::array<float, 3> shakeReceiver{};
    float shakeWorkDistance = 300.0f;
    int32_t progressHidingTime = 0;
    std::array<float, 4> lodDistancesSquared{};
    std::array<float, 4> animSkipThresholds{};
    std::array<double, 4> skeletonDistancesSquared{};
};

}  // namespace zubo::world
