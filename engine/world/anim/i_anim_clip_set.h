#pragma once

#include <cstdint>
#include <vector>

namespace zubo::math3d {
struct TransInfo;
}
namespace zubo::utils {
class TimeLine;
}

namespace zubo::world {

// One animation set of a skeletal animator as the pose evaluation reads it: clips by local id,
// their tracks per skeleton bone, keys and events. Used by the thread that updates the animator.
class IAnimClipSet {
public:
    virtual ~IAnimClipSet() = default;

    // The bone the clip starts at; 255 for the skeleton root.
    virtual uint16_t GetClipRootBone(uint16_t clip) = 0;
    // 65535 when the clip has no track for the bone.
    virtual uint16_t GetTrackIndex(uint16_t clip, uint8_t bone) = 0;
    virtual uint16_t FindKey(uint16_t clip, float time, uint16_t hint, float* fraction) = 0;
    virtual uint16_t GetKeyCount(uint16_t clip) = 0;
    // Null when the set has no name for the clip.
    virtual const char* GetClipName(uint16_t clip) = 0;
    // The indices of the clip's events passed between the two times on the clock.
    virtual void CollectEvents(uint16_t clip, float from, float to, const utils::TimeLine& clock,
                               std::vector<uint16_t>& out) = 0;
    // False for an index the clip does not have.
    virtual bool GetEvent(uint16_t clip, uint16_t index, const char*& name, const char*& parameter) = 0;
    virtual uint16_t GetSyncKey(uint16_t clip, uint16_t syncField) = 0;
    // Whether the clip's key data are present.
    virtual bool IsClipLoaded(uint16_t clip) = 0;
    // Asks for the clip's key data (mode 1: in the background).
    virtual void RequestClipKeys(uint16_t clip, int32_t mode) = 0;
    // Samples a track between key and key + 1 into the record (mirrored for a mirrored clip;
    // mode 2 steps at the half); false, the record unchanged, without key data.
    virtual bool SampleTrack(uint16_t clip, uint16_t track, uint16_t key, float fraction, int32_t mode,
                             math3d::TransInfo& out) = 0;
};

}  // namespace zubo::world
