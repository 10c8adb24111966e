#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/anim/i_anim_clip_set.h"

namespace zubo::world {

class GisData;
class SkelAnimsKeysIndexData;

// One animation file added to a skeletal animator, as its pose evaluation reads it: the file's
// clips with the model's bones mapped onto their tracks through the shared key index. Sampling
// never requests keys. Holds neither object; the animator does.
class GisClipSet final : public IAnimClipSet {
public:
    GisClipSet(GisData& data, SkelAnimsKeysIndexData* keysIndex) : data(data), keysIndex(keysIndex) {}

    void SetKeysIndex(SkelAnimsKeysIndexData* index) { keysIndex = index; }

    uint16_t GetClipRootBone(uint16_t clip) override;
    uint16_t GetTrackIndex(uint16_t clip, uint8_t bone) override;
    uint16_t FindKey(uint16_t clip, float time, uint16_t hint, float* fraction) override;
    uint16_t GetKeyCount(uint16_t clip) override;
    const char* GetClipName(uint16_t clip) override;
    void CollectEvents(uint16_t clip, float from, float to, const utils::TimeLine& clock,
                       std::vector<uint16_t>& out) override;
    bool GetEvent(uint16_t clip, uint16_t index, const char*& name, const char*& parameter) override;
    // The key of the channel's morph trigger.
    uint16_t GetSyncKey(uint16_t clip, uint16_t syncField) override;
    bool IsClipLoaded(uint16_t clip) override;
    void RequestClipKeys(uint16_t clip, int32_t mode) override;
    bool SampleTrack(uint16_t clip, uint16_t track, uint16_t key, float fraction, int32_t mode,
                     math3d::TransInfo& out) override;

private:
    GisData& data;
    SkelAnimsKeysIndexData* keysIndex;
};

}  // namespace zubo::world
