/*
 * Answers clip queries by passing them to the loaded animation data, and bone and track queries
 * from the keys index. A caller gets from a bone to its transform in steps: GetTrackIndex gives
 * the track, FindKey the key and fraction, and SampleTrack evaluates them. Lookups outside the
 * index give marker values instead of failing.
 */
#include "engine/world/anim/gis_clip_set.h"

#include "engine/math3d/euler_angles.h"
#include "engine/math3d/trans_info.h"
#include "engine/world/anim/anim_trigger_container.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/skel_anims_keys_index.h"

namespace zubo::world {

uint16_t GisClipSet::GetClipRootBone(uint16_t clip) {
    if (keysIndex == nullptr || clip >= keysIndex->mappings.size()) {
        // 255 stands for no root bone, both without an index and for a clip beyond it.
        return 255;
    }
    return keysIndex->mappings[clip].pivotModelBone;
}

uint16_t GisClipSet::GetTrackIndex(uint16_t clip, uint8_t bone) {
    if (keysIndex == nullptr || clip >= keysIndex->mappings.size()) {
        return 0xFFFF;
    }
    const auto& table = keysIndex->mappings[clip].table;
    // A bone past the end of the clip's table gets the same 0xFFFF as an unknown clip, so callers
    // have one value to test.
    return bone < table.size() ? table[bone] : 0xFFFF;
}

uint16_t GisClipSet::FindKey(uint16_t clip, float time, uint16_t hint, float* fraction) {
    return data.FindKey(clip, time, hint, fraction, false);
}

uint16_t GisClipSet::GetKeyCount(uint16_t clip) { return data.GetKeyCount(clip); }

const char* GisClipSet::GetClipName(uint16_t clip) { return data.GetAnimName(clip); }

void GisClipSet::CollectEvents(uint16_t clip, float from, float to, const utils::TimeLine& clock,
                               std::vector<uint16_t>& out) {
    data.CollectCueEvents(clip, from, to, clock, out);
}

bool GisClipSet::GetEvent(uint16_t clip, uint16_t index, const char*& name, const char*& parameter) {
    const CueEvent* event = data.GetCueEvent(clip, index);
    if (event == nullptr) {
        return false;
    }
    // The outputs are set only on success. The parameter points into the event's own string and is
    // valid only as long as that string is neither changed nor destroyed.
    name = event->name;
    parameter = event->parameter.c_str();
    return true;
}

uint16_t GisClipSet::GetSyncKey(uint16_t clip, uint16_t syncField) { return data.GetMorphTriggerKey(clip, syncField); }

bool GisClipSet::IsClipLoaded(uint16_t clip) { return data.AreKeysLoaded(clip); }

// Only mode 1 passes true; every other value passes false.
void GisClipSet::RequestClipKeys(uint16_t clip, int32_t mode) { data.EnsureAnimKeys(clip, mode == 1); }

bool GisClipSet::SampleTrack(uint16_t clip, uint16_t track, uint16_t key, float fraction, int32_t mode,
                             math3d::TransInfo& out) {
    const BonesAnimData* anim = data.GetAnim(clip);
    // Refuses an unknown clip or a track outside its key blocks before out is touched.
    if (anim == nullptr || track >= anim->keys.keyBlocks.size()) {
        return false;
    }
    anim->keys.keyBlocks[track].Evaluate(key, fraction, out, anim->loop != 0, static_cast<uint32_t>(mode));
    // Poses turn as quaternions: the blends and the bone controls read them so.
    if (out.IsEuler()) {
        // The rotation holds Euler angles at this point, and order says how to combine them, so it
        // may be cleared only after the conversion.
        out.rotation = math3d::EulerToQuaternion(out.rotation.x, out.rotation.y, out.rotation.z, out.order);
        out.order = 0;
    }
    return true;
}

}  // namespace zubo::world
