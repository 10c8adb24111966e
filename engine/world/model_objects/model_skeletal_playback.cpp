// The skinned model's animation as scripts play and ask about it: skeletal animation and sequences
// go to the animation component; morph and track kinds have no player here and answer neutrally.
#include "engine/utils/task.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::world {
namespace {

constexpr int32_t kSkeletal = AnimationComponent::kKindSkeletal;
constexpr int32_t kSequence = AnimationComponent::kKindSequence;
constexpr uint16_t kNone = AnimationComponent::kNone;
// The transition the animation file records.
constexpr int32_t kTransitFromFile = 16;

}  // namespace

int32_t ModelSkeletal::GetAnimIndex(const char* name, int32_t kind) {
    if (kind != kSkeletal || name == nullptr)
        return -1;
    const uint16_t index = GetAnimation()->FindAnimation(name);
    return index == kNone ? -1 : index;
}

uint16_t ModelSkeletal::GetAnimCount(int32_t kind) {
    return kind == kSkeletal ? GetAnimation()->GetAnimator().GetAnimCount(-1) : 0;
}

const char* ModelSkeletal::GetAnimName(uint16_t index) { return GetAnimation()->GetAnimator().GetAnimName(index); }

uint16_t ModelSkeletal::GetCurAnimIndex(int32_t kind) {
    utils::WaitForTask(pendingTask);
    if (kind == kSkeletal)
        return GetAnimation()->GetCurrentAnimation();
    return kind == kSequence ? GetAnimation()->GetSequenceIndex() : kNone;
}

bool ModelSkeletal::PlayAnimationOfType(uint16_t animation, int32_t kind, float startTime, uint32_t loop) {
    if (kind != kSkeletal)
        return false;
    return PlayAnimation(animation, -1.0f, kTransitFromFile, startTime, loop, 1.0f, 1);
}

bool ModelSkeletal::PlayAnimation(uint16_t animation, float transitTime, int32_t transitType, float startTime,
                                  uint32_t loop, float rate, int32_t flag) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->PlayAnimation(animation, transitTime, transitType, startTime, loop, rate, flag);
}

bool ModelSkeletal::PlayAnimSegment(const char* name) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->PlaySegment(name, -1.0f, kTransitFromFile, SkeletalAnim::kNoStart, 1.0f);
}

bool ModelSkeletal::PlayAnimGroup(const char* name, float transitTime, int32_t transitType, float rate) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->PlayGroupByName(name, transitTime, transitType, rate);
}

bool ModelSkeletal::PlayAnimGroupEntries(const AnimGroupMember* entries, size_t count, float transitTime,
                                         int32_t transitType, float rate) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->PlayGroupMembers(entries, count, transitTime, transitType, rate);
}

bool ModelSkeletal::PlayAnimSeq(const char* name) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->PlaySequence(name);
}

void ModelSkeletal::StopAnimation(uint16_t animation, int32_t kind) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->StopAnimation(animation, kind);
}

bool ModelSkeletal::IsPlaying(uint16_t animation, int32_t kind) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->IsPlaying(animation, kind);
}

void ModelSkeletal::SetAnimTime(float time, uint16_t animation, int32_t kind) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->SetAnimTime(time, animation, kind);
}

float ModelSkeletal::GetAnimTime(uint16_t animation, int32_t kind) {
    if (kind != kSkeletal)
        return 0.0f;
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetAnimator().GetAnimTime(animation);
}

float ModelSkeletal::GetAnimRate(uint16_t animation, int32_t kind) {
    if (kind != kSkeletal)
        return 0.0f;
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetAnimRate(animation);
}

void ModelSkeletal::SetAnimLoop(bool loop, uint16_t animation, int32_t kind) {
    if (kind != kSkeletal)
        return;
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().SetAnimLoop(loop, animation);
}

bool ModelSkeletal::GetAnimDefaultLoop(uint16_t animation, int32_t kind) {
    if (kind != kSkeletal)
        return false;
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetAnimator().IsAnimLoop(animation);
}

float ModelSkeletal::GetAnimLength(uint16_t animation, int32_t kind) {
    return kind == kSkeletal ? GetAnimation()->GetAnimator().GetAnimLength(animation) : 0.0f;
}

bool ModelSkeletal::IsAnimAtEnd(uint16_t animation, int32_t kind) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->IsAnimAtEnd(animation, kind);
}

AnimGroup* ModelSkeletal::FindAnimGroup(const char* name) { return GetAnimation()->FindGroup(name); }

}  // namespace zubo::world
