#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/anim/i_anim_clip_set.h"

namespace zubo::testing {

// A clip set without clips: no tracks, keys, names or events; every clip counts as loaded.
// Doubles derive from it and answer what they need.
class NullAnimClipSet : public world::IAnimClipSet {
public:
    uint16_t GetClipRootBone(uint16_t) override { return 255; }
    uint16_t GetTrackIndex(uint16_t, uint8_t) override { return 0xFFFF; }
    uint16_t FindKey(uint16_t, float, uint16_t, float* fraction) override {
        *fraction = 0.0f;
        return 0;
    }
    uint16_t GetKeyCount(uint16_t) override { return 0; }
    const char* GetClipName(uint16_t) override { return nullptr; }
    void CollectEvents(uint16_t, float, float, const utils::TimeLine&, std::vector<uint16_t>&) override {}
    bool GetEvent(uint16_t, uint16_t, const char*&, const char*&) override { return false; }
    uint16_t GetSyncKey(uint16_t, uint16_t) override { return 0xFFFF; }
    bool IsClipLoaded(uint16_t) override { return true; }
    void RequestClipKeys(uint16_t, int32_t) override {}
    bool SampleTrack(uint16_t, uint16_t, uint16_t, float, int32_t, math3d::TransInfo&) override { return false; }
};

}  // namespace zubo::testing
