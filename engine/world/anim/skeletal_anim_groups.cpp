/*
 * Starts weighted groups of clips, two-clip difference poses and single segments of a clip, and
 * sets up the transition from what played before. A plain group is first turned into a filtered,
 * sorted and normalised list; its first entry becomes the current channel and the rest fill
 * currentLayers in the same order. PlayChannels and PlayAnimSegment copy current to previous
 * before overwriting it, unless firstPlay is set, since the transition blends from that copy.
 */
#include <algorithm>
#include <map>
#include <string>

#include "engine/utils/log_front.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

namespace {

constexpr float kSameClipFade = 300.0f;

}  // namespace

// Carries one member's settings to PlayChannels, which copies them into the live channels; the
// nested channel is not played itself.
struct SkeletalAnim::GroupChannel {
    explicit GroupChannel(const FrameTimeControl* frameTime) : channel(frameTime) {}

    AnimChannel channel;
    float startTime = 0.0f;
    bool loop = true;
    float rate = 1.0f;
    bool fullSkeleton = true;
    bool isMain = false;
    // Play range of a segment member; end below start: the whole clip.
    float rangeStart = 0.0f;
    float rangeEnd = -1.0f;
};

// The result can be shorter than the input, because unresolved and low-priority members drop out.
// Its indices therefore don't match member indices, and syncTo counts in members.
std::vector<SkeletalAnim::GroupChannel> SkeletalAnim::BuildGroupChannels(const AnimGroupMember* members,
                                                                         size_t memberCount) {
    std::vector<GroupChannel> channels;
    int32_t highest = 0;
    for (size_t k = 0; k < memberCount; ++k) {
        const AnimGroupMember& member = members[k];
        uint16_t set = 0;
        uint16_t anim = 0;
        GisData* data = SplitClipId(member.animIndex, set, anim) ? SetData(set) : nullptr;
        if (data == nullptr) {
            continue;
        }
        GroupChannel built(frameTime);
        built.channel.setNumber = set;
        built.channel.clipId = anim;
        built.channel.priority = member.priority;
        built.channel.componentMask = static_cast<uint16_t>(data->GetAnimComponentMask(anim));
        built.loop = member.loop != 0;
        built.fullSkeleton = IsClipRooted(built.channel);
        // Only a rooted clip that drives every component raises the cut-off. With full members at
        // 1 and 3 and a partial one at 5 the cut-off is 3, so 3 and 5 stay and 1 goes.
        if (built.fullSkeleton && built.channel.componentMask == kAnimAllComponents) {
            highest = std::max<int32_t>(highest, member.priority);
        }
        built.startTime = member.startTime;
        if (member.isSegment != 0) {
            if (const AnimSegment* segment = data->FindSegment(member.name)) {
                built.rangeStart = segment->startTime;
                built.rangeEnd = segment->endTime;
                // The member's start counts from the segment's start: 50 into a segment from 400
                // to 900 gives 450. A name that isn't found leaves the whole clip in play.
                built.startTime = member.startTime + segment->startTime;
            }
        }
        built.channel.weight = std::max(member.weight, 0.0f);
        built.rate = member.speedRate * globalRate;
        if (member.syncTo >= 0 && static_cast<size_t>(member.syncTo) < memberCount) {
            // Follow the links to a member without one; a loop back or too many links cancel.
            auto target = static_cast<size_t>(member.syncTo);
            bool cancelled = false;
            for (size_t links = 0;; ++links) {
                // The link limit stops a loop that never comes back to k, such as 0 to 1 to 2 to
                // 1; a member synced to itself is cancelled at once.
                if (target == k || links > memberCount) {
                    cancelled = true;
                    break;
                }
                const int32_t next = members[target].syncTo;
                if (next < 0 || static_cast<size_t>(next) >= memberCount) {
                    break;
                }
                target = static_cast<size_t>(next);
            }
            const float targetLength = GetAnimLength(members[target].animIndex);
            const float* own = RateOf(anim, set);
            if (!cancelled && targetLength > 0.0f && own != nullptr && *own != 0.0f) {
                // Stretches this clip so it lasts as long as the target. At unit rates, a clip of
                // 1000 synced to one of 2000 gets 1000 / 2000 = 0.5. The tests above keep both
                // divisors away from 0; when they fail, the member keeps its own speedRate.
                built.rate = members[target].speedRate * data->GetAnimLength(anim) / targetLength / *own * globalRate;
            }
        }
        built.isMain = member.mainAnim != 0;
        channels.push_back(std::move(built));
    }
    std::vector<GroupChannel> kept;
    float total = 0.0f;
    GroupChannel* mainBelow = nullptr;
    std::vector<GroupChannel> dropped;
    for (GroupChannel& built : channels) {
        if (built.channel.priority >= highest) {
            total += built.channel.weight;
            kept.push_back(std::move(built));
        } else if (built.isMain && mainBelow == nullptr) {
            // dropped takes at most this one element, so the pointer to it stays valid until the
            // insert below. Only the first main member under the cut-off is kept this way.
            dropped.push_back(std::move(built));
            mainBelow = &dropped.back();
        }
    }
    // Lowest priority first, then full-skeleton clips, then clips with all components, then the
    // heavier weight. The front entry matters most, as PlayChannels makes it the current channel;
    // full ties keep member order.
    std::stable_sort(kept.begin(), kept.end(), [](const GroupChannel& a, const GroupChannel& b) {
        if (a.channel.priority != b.channel.priority) {
            return a.channel.priority < b.channel.priority;
        }
        if (a.fullSkeleton != b.fullSkeleton) {
            return a.fullSkeleton;
        }
        const bool allA = a.channel.componentMask == kAnimAllComponents;
        const bool allB = b.channel.componentMask == kAnimAllComponents;
        if (allA != allB) {
            return allA;
        }
        return a.channel.weight > b.channel.weight;
    });
    if (mainBelow != nullptr) {
        total += mainBelow->channel.weight;
        // This main member goes to the front whatever its priority, and its weight joins the total
        // so that the shares still sum to 1.
        kept.insert(kept.begin(), std::move(*mainBelow));
    } else {
        auto main = std::find_if(kept.begin(), kept.end(), [](const GroupChannel& c) { return c.isMain; });
        if (main != kept.end() && main != kept.begin()) {
            std::rotate(kept.begin(), main, main + 1);
        }
    }
    // Weights that sum to 0 become equal.
    for (GroupChannel& built : kept) {
        built.channel.weight = total > 0.0f ? built.channel.weight / total : 1.0f / static_cast<float>(kept.size());
    }
    return kept;
}

// Saves what current and the layers held as the source of the fade, then loads the new entries
// over them. An empty list changes nothing, so whatever plays goes on.
void SkeletalAnim::PlayChannels(std::vector<GroupChannel>& channels, float fade, int32_t type, float rateScale) {
    if (channels.empty()) {
        return;
    }
    EmptyHistory();
    const bool hadMembers = !currentLayers.empty();
    if (!firstPlay) {
        ResampleCachedPose();
        // Must come before start overwrites current, or the fade would begin from the new clip.
        previous = current;
        previousCombineMode = combineMode;
        previousCombinePose = combinePose;
    }
    // Loads one built entry into a live channel. The clock and the RateOf entry get the speed with
    // rateScale, while channel.rate keeps it without: rate 2 and scale 0.5 give 1 and 2.
    auto start = [&](AnimChannel& channel, const GroupChannel& from) {
        SetChannelClip(channel, from.channel.clipId, from.channel.setNumber, from.startTime);
        channel.clock.SetLoop(from.loop);
        if (from.rangeEnd >= from.rangeStart) {
            channel.clock.SetRange(from.rangeStart, from.rangeEnd);
        }
        const float speed = from.rate * rateScale;
        channel.clock.SetSpeed(speed);
        if (float* rate = RateOf(channel.clipId, channel.setNumber)) {
            *rate = speed;
        }
        channel.rate = from.rate;
        channel.clock.Play();
        channel.priority = from.channel.priority;
        channel.weight = from.channel.weight;
    };
    const GroupChannel& first = channels[0];
    start(current, first);
    float transitFade = fade;
    int32_t transitType16 = type;
    if (!firstPlay && previous.HasClip() && previous.clipId == current.clipId &&
        previous.setNumber == current.setNumber && (hadMembers || channels.size() > 1)) {
        transitType16 = 3;
        transitFade = kSameClipFade;
    } else if (!firstPlay && previous.HasClip() && previous.setNumber == current.setNumber) {
        uint16_t tableType = 0;
        uint16_t tableTime = 0;
        if (GisData* data = SetData(current.setNumber);
            data != nullptr && data->GetTransit(previous.clipId, current.clipId, tableType, tableTime)) {
            transitType16 = tableType;
            transitFade = tableTime;
        }
    }
    // The caller's values win over the defaults picked above, each on its own: type 16 with an
    // explicit fade of 100 keeps the chosen type but fades over 100.
    if (type != 16) {
        transitType16 = type;
    }
    if (fade > SkeletalAnim::kNoStart) {
        transitFade = fade;
    }
    SetupTransit(current, firstPlay ? nullptr : &previous, transitFade, transitType16, first.startTime);
    const size_t members = channels.size() - 1;
    if (previousLayers.size() > currentLayers.size()) {
        previousLayers.resize(currentLayers.size());
    }
    const size_t oldMembers = currentLayers.size();
    // Growth comes before the loop takes references to the elements, as emplace_back can move
    // them. oldMembers keeps the old count to tell reused layers from new ones.
    while (currentLayers.size() < members) {
        currentLayers.emplace_back(frameTime);
    }
    for (size_t k = 0; k < members; ++k) {
        AnimChannel& layer = currentLayers[k];
        layer.EnsurePose();
        AnimChannel* before = nullptr;
        if (k < oldMembers && !firstPlay) {
            if (k >= previousLayers.size()) {
                previousLayers.resize(k + 1, AnimChannel(frameTime));
            }
            // Save the layer before start replaces its clip. A layer new to this play has no
            // source, so before stays null and the start passed on is -1.
            previousLayers[k] = layer;
            before = &previousLayers[k];
        }
        start(layer, channels[k + 1]);
        // transitType is neither the parameter nor transitType16. Layers get a transition of their
        // own only if it is 0 after the set-up for current.
        if (transitType == 0) {
            SetupTransit(layer, before, transitFade, transitType16,
                         before != nullptr ? channels[k + 1].startTime : -1.0f);
        }
    }
    // Old layers without a successor are kept in previousLayers. Going from 3 layers to 1 copies
    // layers 1 and 2 here, before the resize below destroys them.
    for (size_t k = members; k < oldMembers; ++k) {
        if (k >= previousLayers.size()) {
            previousLayers.resize(k + 1, AnimChannel(frameTime));
        }
        previousLayers[k] = currentLayers[k];
        if (transitType == 0 && transitType16 < 3) {
            previousLayers[k].clock.SetPlaying(false);
        }
    }
    currentLayers.resize(members, AnimChannel(frameTime));
    firstPlay = false;
    RequestKeysOf(current);
    for (const AnimChannel& layer : currentLayers) {
        RequestKeysOf(layer);
    }
}

void SkeletalAnim::PlayMembers(const AnimGroupMember* members, size_t memberCount, float fadeTime, int32_t type,
                               float speedRate) {
    std::vector<GroupChannel> channels = BuildGroupChannels(members, memberCount);
    PlayChannels(channels, fadeTime, type, speedRate);
}

// Looks the group up in the set of the current clip, so the same index can mean another group
// after a set change. Returns false if no member could be resolved.
bool SkeletalAnim::PlayAnimGroup(uint16_t groupIndex, float fadeTime, int32_t type, float speedRate) {
    GisData* data = SetData(current.setNumber);
    const AnimGroup* group = data != nullptr ? data->GetGroup(groupIndex) : nullptr;
    if (group == nullptr) {
        return false;
    }
    if (group->members.empty()) {
        common::LogError("Failed to play animation group %s! No animations in this group!", group->name);
        return false;
    }
    if (group->addAnimType != 0) {
        if (group->members.size() != 2) {
            common::LogWarning("Animation Add Must Have Group Size 2!");
            return false;
        }
        return PlayAdditiveGroup(*group, fadeTime, type, speedRate);
    }
    std::vector<GroupChannel> channels = BuildGroupChannels(group->members.data(), group->members.size());
    PlayChannels(channels, fadeTime, type, speedRate);
    return !channels.empty();
}

// Plays the first clip with a difference pose: the first clip at time 0 minus the second. The pose
// is built once per group name and stays owned by the map; PlayAnimation gets a bare pointer.
// Returns false when this combine mode is already active.
bool SkeletalAnim::PlayAdditiveGroup(const AnimGroup& group, float fadeTime, int32_t type, float speedRate) {
    if (combineMode == group.addAnimType) {
        return false;
    }
    std::unique_ptr<AnimPose>& difference = differencePoses[group.name];
    if (difference == nullptr) {
        AnimChannel sampledPoses[2] = {AnimChannel(frameTime), AnimChannel(frameTime)};
        for (int m = 0; m < 2; ++m) {
            AnimChannel& channel = sampledPoses[m];
            const uint16_t anim = group.members[static_cast<size_t>(m)].animIndex;
            if (GisData* data = SetData(0); data != nullptr && anim != kNoClip) {
                data->EnsureAnimKeys(anim, false);
                channel.clipId = anim;
                channel.keyIndex = data->FindKey(anim, 0.0f, 0, &channel.keyFraction, false);
            }
            SampleChannel(channel, 0, nullptr);
        }
        difference = std::make_unique<AnimPose>(*sampledPoses[0].pose);
        for (uint16_t b = 0; b < BoneLimit(); ++b) {
            difference->bones[b].AddSigned(sampledPoses[1].pose->bones[b], -1);
        }
    }
    const uint16_t first = group.members[0].animIndex;
    // If the first clip is already current, go on from its time rather than jump to 0.
    const float start =
        current.HasClip() && current.setNumber == 0 && current.clipId == first ? GetMainClipTime() : 0.0f;
    PlayAnimation(first, fadeTime, type, start, 4, speedRate, group.addAnimType, difference.get(), true);
    return true;
}

bool SkeletalAnim::PlayAnimSegment(const AnimSegment& segment, float fadeTime, int32_t type, float startTime,
                                   float speedRate) {
    uint16_t set = 0;
    uint16_t anim = 0;
    // Test the sign before the cast: -1 would turn into 65535.
    if (segment.animIndex < 0 || !SplitClipId(static_cast<uint16_t>(segment.animIndex), set, anim)) {
        return false;
    }
    GisData* data = SetData(set);
    if (data == nullptr) {
        return false;
    }
    if (!firstPlay) {
        ResampleCachedPose();
        previous = current;
        previousCombineMode = combineMode;
        previousCombinePose = combinePose;
    }
    SetChannelClip(current, anim, set, segment.startTime);
    current.clock.SetSpeed(segment.speedRate * speedRate);
    current.clock.SetRange(segment.startTime, segment.endTime);
    current.clock.SetLoop(false);
    current.clock.Play();
    float fade = fadeTime;
    if (!firstPlay && previous.HasClip() && previous.setNumber == set) {
        uint16_t tableType = 0;
        uint16_t tableTime = 0;
        if (data->GetTransit(previous.clipId, anim, tableType, tableTime)) {
            type = type == 16 ? tableType : type;
            fade = fadeTime <= SkeletalAnim::kNoStart ? tableTime : fadeTime;
        }
    }
    SetupTransit(current, firstPlay ? nullptr : &previous, fade, type, startTime);
    previousLayers.clear();
    firstPlay = false;
    return true;
}

bool SkeletalAnim::PlayAnimSegment(const char* name) {
    GisData* data = SetData(current.setNumber);
    const AnimSegment* segment = data != nullptr && name != nullptr ? data->FindSegment(name) : nullptr;
    return segment != nullptr && PlayAnimSegment(*segment, -1.0f, 16, 0.0f, 1.0f);
}

}  // namespace zubo::world
