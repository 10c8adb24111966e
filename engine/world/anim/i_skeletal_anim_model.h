#pragma once

#include <cstdint>

namespace zubo::world {

// The skinned model that owns a skeletal animator, as the pose evaluation asks it.
class ISkeletalAnimModel {
public:
    virtual ~ISkeletalAnimModel() = default;

    virtual bool IsAnimationCacheOn() = 0;
    // Whether the cache serves the current clip this frame.
    virtual bool IsAnimationCacheReady() = 0;
    virtual uint16_t GetCachedClip() = 0;
    virtual uint32_t GetCachedFrame() = 0;
    // Null when the clip has no cache entry.
    virtual const void* GetCacheEntry(uint16_t clip) = 0;
    // A cached bone is not sampled.
    virtual bool IsBonePoseCached(uint16_t clip, uint32_t frame, const void* entry, uint8_t bone) = 0;
    virtual void LoadBoundObjectsForAnimation(uint16_t clip) = 0;
    // Asks for key sampling mode 2.
    virtual bool UsesAlternateInterpolation() = 0;
    // A clip started.
    virtual void OnAnimationChanged() = 0;
    // The bone filter of the model's level of detail: false keeps the bone's matrix.
    virtual bool AcceptsBone(uint8_t bone) = 0;
};

}  // namespace zubo::world
