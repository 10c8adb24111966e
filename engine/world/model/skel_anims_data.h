#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game/shared_object.h"

namespace zubo::world {

// Skeletal-animation data (resource type 34) as its manager sees it; the skeletal-animation
// module makes the objects and gives them their content.
class SkelAnimsData : public SharedObject {
public:
    static constexpr uint32_t kResType = 34;

    SkelAnimsData() : SharedObject(kResType) {}

    virtual size_t GetMemorySize() = 0;
    virtual uint32_t GetVersion() = 0;
    virtual uint32_t GetAnimationCount() = 0;
    // What LoadAndApply hands over.
    virtual void Apply(void* argument) = 0;
    // The named key of the animation moves to its length times the ratio (the key is added when the
    // animation has none); false without that animation. Safe beside other loader threads.
    virtual bool SetTriggerKeyTime(const char* animation, const char* key, float ratio) = 0;
    // The file's own flag: some pose scales its axes apart, more than the animation cache's one scale a
    // bone holds.
    virtual bool NeedsFullPoses() { return false; }
};

}  // namespace zubo::world
