// The skinned model's animation events as the scripts' event callbacks read them: the cue events of
// its animations, their transit times, and what its last frame fired and ended.
#include <cstring>

#include "engine/world/anim/anim_trigger_container.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/bones_anim_data.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/model_objects/anim_event_dispatch.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::world {
namespace {

// The animation's file and its number there; the current animation for 0xFFFF.
GisData* DataOf(AnimationComponent& component, uint16_t animation, uint16_t& local) {
    // SplitClipId fills both set, the index into animSets, and local, the number inside that file.
    // Use local only when the returned pointer is not null.
    Animator& animator = component.GetAnimator();
    const uint16_t number = animation == AnimationComponent::kNone ? component.GetCurrentAnimation() : animation;
    uint16_t set = 0;
    // The substitution above can itself yield kNone when there is no current animation, so the
    // number is tested after it, not before.
    if (number == AnimationComponent::kNone || !animator.SplitClipId(number, set, local))
        return nullptr;
    // With three sets, a set number of 3 gives null instead of a read past the end.
    return set < animator.animSets.size() ? animator.animSets[set] : nullptr;
}

}  // namespace

bool ModelSkeletal::HasAnimType(int32_t kind) {
    return kind == AnimationComponent::kKindSkeletal && GetAnimation()->HasSkeletonData();
}

uint16_t ModelSkeletal::GetAnimEventCount(uint16_t animation) {
    uint16_t local = 0;
    GisData* data = DataOf(*GetAnimation(), animation, local);
    // The result is used as a count: FindAnimEvent walks the indices below it. An animation that
    // does not resolve gives 0, so that search ends at once with -1.
    return data != nullptr ? static_cast<uint16_t>(data->HasCueEvents(local)) : 0;
}

const char* ModelSkeletal::GetAnimEventName(uint16_t animation, uint16_t index) {
    uint16_t local = 0;
    GisData* data = DataOf(*GetAnimation(), animation, local);
    const CueEvent* event = data != nullptr ? data->GetCueEvent(local, index) : nullptr;
    // The caller gets the event's own name, not a copy made for it.
    return event != nullptr ? event->name : nullptr;
}

int32_t ModelSkeletal::FindAnimEvent(uint16_t animation, const char* name) {
    const uint16_t count = GetAnimEventCount(animation);
    // A null name skips the loop and gives -1, as strcmp must not be handed null. If two events
    // share a name, at 2 and 5 say, the result is 2.
    for (uint16_t i = 0; name != nullptr && i < count; ++i) {
        const char* own = GetAnimEventName(animation, i);
        if (own != nullptr && std::strcmp(own, name) == 0)
            return i;
    }
    return -1;
}

float ModelSkeletal::GetAnimEventTime(uint16_t animation, uint16_t index) {
    uint16_t local = 0;
    GisData* data = DataOf(*GetAnimation(), animation, local);
    const CueEvent* event = data != nullptr ? data->GetCueEvent(local, index) : nullptr;
    // A missing event gives -1 because 0 can be a real time, that of an event at the very start.
    return event != nullptr ? event->time : -1.0f;
}

float ModelSkeletal::GetAnimTransitTime(uint16_t animation) {
    uint16_t local = 0;
    GisData* data = DataOf(*GetAnimation(), animation, local);
    const BonesAnimData* anim = data != nullptr ? data->GetAnim(local) : nullptr;
    return anim != nullptr ? anim->transitTime : -1.0f;
}

size_t ModelSkeletal::GetFiredKeyCount() { return animEvents->GetFiredKeys().size(); }

const FiredKey* ModelSkeletal::GetFiredKey(size_t index) {
    const std::vector<FiredKey>& keys = animEvents->GetFiredKeys();
    // The pointer leads into the vector of fired keys, so it must not be kept past a change to
    // that list.
    return index < keys.size() ? &keys[index] : nullptr;
}

bool ModelSkeletal::IsSkeletalAnimEnded() { return animEvents->IsSkeletalEnded(); }

void ModelSkeletal::ClearSkeletalAnimEnded() { animEvents->ClearSkeletalEnded(); }

bool ModelSkeletal::IsAnimSeqEnded() { return animEvents->IsSequenceEnded(); }

}  // namespace zubo::world
