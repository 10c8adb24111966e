/*
 * Keeps the list of animation data sets and the arrays that run parallel to it. Adding, removing
 * or re-indexing a set changes the list first and then calls RebuildSets, which derives the clip
 * views, the clip counts and the size of the rate table. Further sets may be made for another
 * skeleton, so adding one also works out bone offsets for it. Clip numbers follow the order of the
 * sets, so removing a set shifts the numbers of the clips behind it.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/bone_retarget_map.h"
#include "engine/world/anim/gis_clip_set.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/skel_anims_keys_index.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {

namespace {

constexpr uint32_t kNewestOnOldSkeletons = 0x30003;  // version 3.3
constexpr uint32_t kOldSkeleton = 0x20010;

}  // namespace

// Has to run after each change to animSets or keysIndex. Existing views are kept and only given
// the new key index. A null slot still gets a null view and a count of 0, so that positions match
// in all the arrays.
void SkeletalAnim::RebuildSets() {
    clipSets.clear();
    setClipCounts.clear();
    setViews.resize(animSets.size());
    keysIndex.resize(animSets.size(), nullptr);
    size_t total = 0;
    for (size_t set = 0; set < animSets.size(); ++set) {
        GisData* data = animSets[set];
        if (data == nullptr) {
            setViews[set].reset();
        } else if (setViews[set] == nullptr) {
            setViews[set] = std::make_unique<GisClipSet>(*data, keysIndex[set]);
        } else {
            setViews[set]->SetKeysIndex(keysIndex[set]);
        }
        clipSets.push_back(setViews[set].get());
        const uint32_t count = data != nullptr ? std::min<uint32_t>(data->GetAnimCount(), 0xFFFF) : 0;
        setClipCounts.push_back(static_cast<uint16_t>(count));
        total += count;
    }
    // Existing rates stay at their positions and new entries start at 1. The cap matches the
    // 16-bit clip numbers.
    animRate.resize(std::min<size_t>(total, 0xFFFF), 1.0f);
}

// Returns 1 when the data was added, 0 for null data and -2 when it is too new for the skeleton.
// setIndex is a wish on entry and the slot really used on return.
int32_t SkeletalAnim::AddSkelAnimsData(GisData* data, uint32_t skeletonVersion, int32_t& setIndex) {
    if (data == nullptr) {
        return 0;
    }
    // Data of version 0x30004 is refused on a skeleton of version 0x2000F, while 0x30003 is
    // accepted there.
    if (data->GetVersion() > kNewestOnOldSkeletons && skeletonVersion < kOldSkeleton) {
        return -2;
    }
    for (size_t set = 0; set < animSets.size(); ++set) {
        // Data with the same content goes into the slot it already has, whatever index was asked
        // for. With several matches the last one wins.
        if (animSets[set] != nullptr && animSets[set]->GetContentHash() == data->GetContentHash()) {
            setIndex = static_cast<int32_t>(set);
        }
    }
    if (setIndex < 0 || setIndex > 0xFFFE) {
        setIndex = static_cast<int32_t>(animSets.size());
    }
    const auto slot = static_cast<size_t>(setIndex);
    if (slot >= animSets.size()) {
        // An index beyond the end leaves null slots in between: index 5 on a list of 2 makes slots
        // 2 to 4 null, which is why loops over animSets test each entry.
        animSets.resize(slot + 1, nullptr);
    }
    // The new reference is taken before the old one is released, because both may be the same
    // object and a release first could destroy it.
    data->AddRef();
    if (animSets[slot] != nullptr) {
        animSets[slot]->Release();
        setViews.resize(animSets.size());
        // The view was built on the replaced data, and RebuildSets would keep it if it were still
        // there.
        setViews[slot].reset();
    }
    animSets[slot] = data;
    RebuildSets();
    BuildRetargetOffsets(slot);
    return 1;
}

// Works out how each bone of a set's own skeleton maps onto the model's skeleton, for
// SampleBoneFrom to apply.
void SkeletalAnim::BuildRetargetOffsets(size_t setIndex) {
    // Old offsets go first, so each early return below leaves the set without any.
    if (retargetedSets.erase(setIndex) != 0) {
        boneOffsets.erase(static_cast<uint16_t>(setIndex));
    }
    // The pose evaluation reads offsets of further sets only; the first is the model's own.
    GisData* data = setIndex < animSets.size() ? animSets[setIndex] : nullptr;
    if (setIndex == 0 || setIndex > 0xFFFF || data == nullptr || data->GetSkeletonBoneNames().empty()) {
        return;
    }
    // The shorter of the two lists sets the size, so each bone has both a name and a base pose.
    std::vector<RetargetBone> source(
        std::min(data->GetSkeletonBoneNames().size(), data->GetSkeletonBasePoses().size()));
    for (size_t b = 0; b < source.size(); ++b) {
        const auto& name = data->GetSkeletonBoneNames()[b];
        const auto& pose = data->GetSkeletonBasePoses()[b];
        // The names sit in fixed-size arrays that may be filled to the end without a terminator,
        // so the length is bounded by the array size.
        source[b].name.assign(name.data(), strnlen(name.data(), name.size()));
        // A base pose is seven numbers: three for the translation, then four for the rotation with
        // w last.
        source[b].bindTranslation = {pose[0], pose[1], pose[2]};
        source[b].bindRotation = {pose[3], pose[4], pose[5], pose[6]};
    }
    std::vector<RetargetBone> target(std::min<size_t>(BoneLimit(), boneNames.size()));
    for (size_t b = 0; b < target.size(); ++b) {
        target[b] = {boneNames[b], referencePose[b].position, referencePose[b].rotation};
    }
    BoneRetargetMap::Map map;
    BoneRetargetMap::Build(source, target, map);
    auto offsets = std::make_unique<std::map<uint8_t, BoneOffset>>();
    bool same = true;
    for (const auto& [bone, record] : map) {
        BoneOffset& offset = (*offsets)[static_cast<uint8_t>(bone)];
        offset.transform.position = record.offset;
        offset.transform.rotation = record.rotation;
        offset.transform.scale = {record.lengthRatio, record.lengthRatio, record.lengthRatio};
        // The size of w is compared, not its sign, since a quaternion and its negative are the
        // same rotation: w = -1 passes as well as w = 1.
        same = same && std::abs(record.lengthRatio - 1.0f) <= math3d::kNearTolerance &&
               record.offset.Length() <= math3d::kNearTolerance &&
               std::abs(std::abs(record.rotation.w) - 1.0f) <= math3d::kNearTolerance;
    }
    // A skeleton placed as the model's needs no map, and offsets would only stop its other bones.
    if (same) {
        return;
    }
    boneOffsets[static_cast<uint16_t>(setIndex)] = std::move(offsets);
    retargetedSets.insert(setIndex);
}

// Removes the first set whose name matches and reports its old position, or -1 if there is none.
// The name is normalised before hashing, so different spellings of a path can still match.
void SkeletalAnim::RemoveSkelAnimsData(const char* name, int32_t& setIndex) {
    setIndex = -1;
    if (name == nullptr) {
        return;
    }
    const uint32_t hash = common::HashString(NormalizeResPath(name).c_str());
    for (size_t set = 0; set < animSets.size(); ++set) {
        if (animSets[set] != nullptr && animSets[set]->GetNameHash() == hash) {
            setIndex = static_cast<int32_t>(set);
            animSets[set]->Release();
            if (set < keysIndex.size() && keysIndex[set] != nullptr) {
                keysIndex[set]->Release();
            }
            // Data, key index and view are erased at the same position, so that later sets stay
            // lined up in all three arrays.
            animSets.erase(animSets.begin() + static_cast<std::ptrdiff_t>(set));
            if (set < keysIndex.size()) {
                keysIndex.erase(keysIndex.begin() + static_cast<std::ptrdiff_t>(set));
            }
            if (set < setViews.size()) {
                setViews.erase(setViews.begin() + static_cast<std::ptrdiff_t>(set));
            }
            // The offset sets of the sets after it move down with them.
            std::set<size_t> moved;
            // The set is walked in rising order, so the place one below is already free when an
            // entry moves down. Removing set 2 from {1, 2, 3} drops the offsets of 2, moves those
            // of 3 to 2 and leaves {1, 2}.
            for (const size_t retargeted : retargetedSets) {
                if (retargeted == set) {
                    boneOffsets.erase(static_cast<uint16_t>(retargeted));
                } else if (retargeted > set) {
                    boneOffsets[static_cast<uint16_t>(retargeted - 1)] =
                        std::move(boneOffsets[static_cast<uint16_t>(retargeted)]);
                    boneOffsets.erase(static_cast<uint16_t>(retargeted));
                    moved.insert(retargeted - 1);
                } else {
                    moved.insert(retargeted);
                }
            }
            retargetedSets = std::move(moved);
            RebuildSets();
            return;
        }
    }
}

// Renews the key index of one set, or of all of them. The names are borrowed pointers into
// boneNames, which must not change during the calls.
void SkeletalAnim::BuildKeyIndex(int32_t setIndex, bool all) {
    keysIndex.resize(animSets.size(), nullptr);
    std::vector<const char*> names;
    for (const std::string& boneName : boneNames) {
        names.push_back(boneName.c_str());
    }
    // The smaller count is used so that neither the hash array nor the name array is read past its
    // end.
    const auto bones = static_cast<uint16_t>(std::min(boneNameHashes.size(), names.size()));
    for (size_t set = 0; set < animSets.size(); ++set) {
        if (!all && static_cast<int32_t>(set) != setIndex) {
            continue;
        }
        if (keysIndex[set] != nullptr) {
            keysIndex[set]->Release();
            keysIndex[set] = nullptr;
        }
        if (animSets[set] != nullptr) {
            keysIndex[set] = SkelAnimsKeysIndexDataMgr::Instance().GetOrCreate(keysIndexPrefix, *animSets[set], bones,
                                                                               boneNameHashes.data(), names.data());
        }
    }
    // Hands the new indices to the views, which hold the released ones until this call.
    RebuildSets();
}

// A negative index asks for the total over all sets, capped at 0xFFFF; an index past the end gives
// 0.
uint16_t SkeletalAnim::GetAnimCount(int32_t setIndex) const {
    if (setIndex >= 0) {
        return static_cast<size_t>(setIndex) < setClipCounts.size() ? setClipCounts[static_cast<size_t>(setIndex)] : 0;
    }
    uint32_t total = 0;
    for (const uint16_t count : setClipCounts) {
        total += count;
    }
    return static_cast<uint16_t>(std::min<uint32_t>(total, 0xFFFF));
}

// Fills a temporary channel so that the numbering rule stays in GlobalClipId alone. An unknown set
// gives kNoClip.
uint16_t SkeletalAnim::MakeAnimNumber(uint16_t animIndex, uint16_t setIndex) const {
    AnimChannel channel;
    channel.setNumber = setIndex;
    channel.clipId = animIndex;
    return GlobalClipId(channel);
}

// Sets are searched in order, so a name found in two of them resolves to the earlier one.
uint16_t SkeletalAnim::FindAnimNumber(const char* name) const {
    for (size_t set = 0; set < animSets.size(); ++set) {
        if (animSets[set] == nullptr) {
            continue;
        }
        const uint16_t anim = animSets[set]->GetAnimIndex(name);
        if (anim != kNoClip) {
            return MakeAnimNumber(anim, static_cast<uint16_t>(set));
        }
    }
    return kNoClip;
}

// Gives null for a clip without a table entry, so callers must test it. The pointer leads into
// animRate and does not outlive a RebuildSets call that resizes the table.
float* SkeletalAnim::RateOf(uint16_t animIndex, uint16_t set) {
    const uint16_t number = MakeAnimNumber(animIndex, set);
    return number < animRate.size() ? &animRate[number] : nullptr;
}

const char* SkeletalAnim::GetAnimName(uint16_t number) {
    uint16_t set = current.setNumber;
    uint16_t anim = current.clipId;
    if (number != kNoClip && !SplitClipId(number, set, anim)) {
        return nullptr;
    }
    GisData* data = SetData(set);
    return data != nullptr && anim != kNoClip ? data->GetAnimName(anim) : nullptr;
}

// With kNoClip the running clock answers, which may differ from the clip's own flag after a play
// call. A number here is local to the current set and is not split as in GetAnimName.
bool SkeletalAnim::IsAnimLoop(uint16_t number) {
    if (number == kNoClip) {
        return current.clock.Looping();
    }
    GisData* data = SetData(current.setNumber);
    return data != nullptr && number < GetAnimCount(current.setNumber) && data->IsAnimLoop(number);
}

void SkeletalAnim::SetAnimLoop(bool loop, uint16_t number) {
    const uint16_t anim = number == kNoClip ? current.clipId : number;
    GisData* data = SetData(current.setNumber);
    if (data != nullptr && anim < GetAnimCount(current.setNumber)) {
        current.clock.SetLoop(loop);
        // The flag is also stored in the set, where SetChannelClip reads it for a new clip and
        // PlayAnimation for bit 4 of loopMode.
        data->SetAnimLoop(anim, loop);
    }
}

float SkeletalAnim::GetAnimLength(uint16_t number) {
    uint16_t set = current.setNumber;
    uint16_t anim = current.clipId;
    if (number != kNoClip) {
        const uint16_t mainCount = GetAnimCount(current.setNumber);
        // The warning does not end the call. With sets of 10 and 5 clips and the first one
        // current, number 12 is logged and still gives the length of clip 2 in the second set.
        if (number >= mainCount) {
            common::LogWarning("anim index [%d] is larger then anim count[%d]", number, mainCount);
        }
        if (!SplitClipId(number, set, anim)) {
            return 0.0f;
        }
    }
    GisData* data = SetData(set);
    return data != nullptr && anim != kNoClip ? data->GetAnimLength(anim) : 0.0f;
}

// The time before the clip's own transition begins: duration 2.0 with transitTime 0.3 gives 1.7. A
// clip that is not there gives -1.
float SkeletalAnim::GetPlayableLength(uint16_t number) {
    GisData* data = SetData(current.setNumber);
    const BonesAnimData* anim = data != nullptr ? data->GetAnim(number) : nullptr;
    return anim != nullptr ? anim->duration - anim->transitTime : -1.0f;
}

}  // namespace zubo::world
