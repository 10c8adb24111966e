#pragma once

#include <array>
#include <cstdint>

#include "engine/world/anim/animation_cache.h"
#include "engine/world/anim/i_skeletal_anim_model.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::world {

// The skinned model as its clip player asks it. What the pass may read is settled on the main thread
// before the tick (Refresh); the tick, on a worker or not, only reads that and the shared registry,
// whose calls are locked. Apart from the cache it answers as a player without a model does.
class ModelSkeletal::PoseCacheView final : public ISkeletalAnimModel {
public:
    explicit PoseCacheView(ModelSkeletal& owner) : owner(owner) {}

    // Main thread, no tick running.
    void Close() { ready = false; }
    void Open(uint16_t clip, AnimationCache::Entry* entry, const std::array<bool, kMaxAnimBones>& bones) {
        readyClip = clip;
        readyEntry = entry;
        covered = bones;
        ready = true;
    }
    bool IsReady() const { return ready; }
    uint16_t Clip() const { return readyClip; }
    AnimationCache::Entry* Entry() const { return readyEntry; }
    // The frame the last pass read whole; the main thread reads it once the tick is over.
    uint32_t ReadFrame() const { return readFrame; }

    bool IsAnimationCacheOn() override { return ready; }
    bool IsAnimationCacheReady() override { return ready; }
    uint16_t GetCachedClip() override { return readyClip; }
    uint32_t GetCachedFrame() override;
    const void* GetCacheEntry(uint16_t clip) override;
    bool IsBonePoseCached(uint16_t clip, uint32_t frame, const void* entry, uint8_t bone) override;
    void LoadBoundObjectsForAnimation(uint16_t) override {}
    bool UsesAlternateInterpolation() override { return false; }
    void OnAnimationChanged() override {}
    bool AcceptsBone(uint8_t) override { return true; }

private:
    ModelSkeletal& owner;
    bool ready = false;
    uint16_t readyClip = 0;
    AnimationCache::Entry* readyEntry = nullptr;
    std::array<bool, kMaxAnimBones> covered{};
    uint32_t readFrame = 0;
};

}  // namespace zubo::world
