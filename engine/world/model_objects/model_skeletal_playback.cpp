// The skinned model's animation as scripts play and ask about it: skeletal animation and sequences
// go to the animation component; morph and track kinds have no player here and answer neutrally.
#include "engine/utils/task.h"
#include "engine/world/anim/anim_channel.h"
#include "engine/world/anim/animation_cache.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/i_node_motion_track.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::world {
namespace {

// The functions below sort themselves by these two kinds: some answer kSkeletal alone and give a
// neutral value for anything else, while StopAnimation, IsPlaying, SetAnimTime and IsAnimAtEnd
// hand the kind on and let the component decide. Calls that touch playback state first wait for
// pendingTask, because a posted tick may still be working on the same component; keep that wait
// ahead of the access when adding a call.
constexpr int32_t kSkeletal = AnimationComponent::kKindSkeletal;
constexpr int32_t kSequence = AnimationComponent::kKindSequence;
// Marks "no animation" in the unsigned 16-bit index. GetAnimIndex turns it into -1 for its signed
// result, and GetAccumMatrix also accepts it as "the current one".
constexpr uint16_t kNone = AnimationComponent::kNone;
// The transition the animation file records.
constexpr int32_t kTransitFromFile = 16;

// The scripts' loop flags (0 no, 1 loop, 2 as the file says) as the player's mode bits (2 loop, 4 as
// the file says).
uint32_t PlayerLoopMode(uint32_t flag) { return flag == 0 ? 0u : (flag == 1 ? 2u : 4u); }

}  // namespace

// The result is wider than the index so that -1 can stand beside the whole unsigned range. A wrong
// kind, a null name and a name the component does not know all end as -1.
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

// The wait comes before the kind is looked at, so even a kind that gets kNone waits for the tick.
uint16_t ModelSkeletal::GetCurAnimIndex(int32_t kind) {
    utils::WaitForTask(pendingTask);
    if (kind == kSkeletal)
        return GetAnimation()->GetCurrentAnimation();
    return kind == kSequence ? GetAnimation()->GetSequenceIndex() : kNone;
}

// Fills in the defaults for a plain play: a transition time of -1, the file's own transition type
// and a rate of 1. The loop flag is passed on untranslated because PlayAnimation maps it; mapping
// it here too would turn 1 into 2 and then 2 into 4, so a plain loop would become "as the file
// says".
bool ModelSkeletal::PlayAnimationOfType(uint16_t animation, int32_t kind, float startTime, uint32_t loop) {
    if (kind != kSkeletal)
        return false;
    return PlayAnimation(animation, -1.0f, kTransitFromFile, startTime, loop, 1.0f, 1);
}

// Takes the scripts' loop flag, not the player's bits: 0 stays 0, 1 becomes 2, and 2 or anything
// higher becomes 4.
bool ModelSkeletal::PlayAnimation(uint16_t animation, float transitTime, int32_t transitType, float startTime,
                                  uint32_t loop, float rate, int32_t flag) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->PlayAnimation(animation, transitTime, transitType, startTime, PlayerLoopMode(loop), rate,
                                         flag);
}

// Plays with the same -1 transition time and file transition as PlayAnimationOfType, and gives
// kNoStart in place of a start time.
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

// The kind is tested before the wait, so asking about another kind returns 0 without holding up
// the caller for a running tick.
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

// The loop flag is the scripts' one, mapped as in PlayAnimation. The result tells only that the
// index was in range, since the animator's call gives nothing back here.
bool ModelSkeletal::PlayAnimationAdd(uint16_t animation, float startTime, float rate, uint32_t loop, int32_t addType) {
    utils::WaitForTask(pendingTask);
    Animator& animator = GetAnimation()->GetAnimator();
    // Valid indices run from 0 to count - 1: with 40 animations, 39 plays and 40 is refused before
    // the animator sees it.
    if (animation >= animator.GetAnimCount(-1))
        return false;
    animator.PlayAnimationAdd(animation, startTime, rate, PlayerLoopMode(loop), addType);
    return true;
}

void ModelSkeletal::StopAnimationAdd(uint16_t animation) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().StopAnimationAdd(animation);
}

float ModelSkeletal::GetAddAnimTime() {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetAnimator().GetAdditiveTime();
}

// Plays an animation on one overlay slot, from the given bone. Layer, bone and animation are
// checked first, so a refused call leaves the slot as it was; true means the arguments passed
// these checks.
bool ModelSkeletal::PlayAnimationAttach(uint16_t animation, uint16_t bone, uint16_t exceptBone, int32_t layer,
                                        float fadeTime, bool loop, float attachTime, float smoothFactor) {
    Animator& animator = GetAnimation()->GetAnimator();
    if (layer < 0 || layer >= SkeletalAnim::kOverlaySlots || bone >= animator.BoneLimit() ||
        animation >= animator.GetAnimCount(-1))
        return false;
    utils::WaitForTask(pendingTask);
    // A stop bone beyond the skeleton means there is none, which the animator takes as -1. With a
    // bone limit of 60, exceptBone 12 stays 12 while 60 or 65535 becomes -1.
    const auto stop = static_cast<int16_t>(exceptBone < animator.BoneLimit() ? exceptBone : -1);
    // The smoothing factor scales the fade; 1 keeps it.
    animator.PlayAnimationAttach(animation, static_cast<int16_t>(bone), stop, layer, fadeTime * smoothFactor, loop,
                                 attachTime, 0);
    return true;
}

// Empties the slot that PlayAnimationAttach fills for the same layer and tells whether anything
// was in it, so a second stop of the layer returns false.
bool ModelSkeletal::StopAnimationAttach(int32_t layer) {
    if (layer < 0 || layer >= SkeletalAnim::kOverlaySlots)
        return false;
    utils::WaitForTask(pendingTask);
    // Taken by reference so that the reset below clears the animator's own slot. The overlay is
    // destroyed there, which is why the tick must be over first.
    std::unique_ptr<AnimOverlay>& overlay = GetAnimation()->GetAnimator().overlays[static_cast<size_t>(layer)];
    // Noted before the reset, after which the pointer is null in either case.
    const bool playing = overlay != nullptr;
    overlay.reset();
    return playing;
}

// Gives the motion an animation accumulates, from its motion track if it has one and otherwise
// from two samples of the root bone. On false, out has not been written.
bool ModelSkeletal::GetAccumMatrix(uint16_t animation, Matrix& out) {
    AnimationComponent& component = *GetAnimation();
    const uint16_t target = animation == kNone ? component.GetCurrentAnimation() : animation;
    if (target == kNone)
        return false;
    if (INodeMotionTrack* track = component.GetMotionTrack(target)) {
        // The track's matrix is taken whole, whereas the fallback below yields a translation
        // without rotation.
        out = track->GetAccumulatedMatrix();
        return true;
    }
    // Without a pivot track the root's own motion over the cycle: where it ends less where it starts.
    Animator& animator = component.GetAnimator();
    if (animator.rootBones.empty())
        return false;
    // With several roots, the first stands for the whole model.
    const uint16_t root = animator.rootBones.front();
    Matrix first;
    Matrix last;
    utils::WaitForTask(pendingTask);
    // Samples the root at time 0 and at the animation's full length. Both go to local matrices, so
    // a failure of either leaves the caller's matrix alone.
    if (!component.GetBoneRecordAtFrame(root, target, 0.0f, first, false) ||
        !component.GetBoneRecordAtFrame(root, target, animator.GetAnimLength(target), last, false))
        return false;
    out = Matrix::Identity();
    // Row 3 holds the translation. A root that starts at (1, 0, 2) and ends at (1, 0, 5) gives (0,
    // 0, 3), so its starting offset does not count as motion.
    for (int i = 0; i < 3; ++i)
        out.m[3][i] = last.m[3][i] - first.m[3][i];
    return true;
}

namespace {

// The main animation file, whose groups the model plays.
GisData* MainData(AnimationComponent& component) {
    // The first set counts as the main one; a model without sets gives null, which the group
    // queries turn into a count of 0 or a null name.
    const std::vector<GisData*>& sets = component.GetAnimator().animSets;
    return sets.empty() ? nullptr : sets.front();
}

}  // namespace

uint16_t ModelSkeletal::GetAnimGroupCount() {
    GisData* data = MainData(*GetAnimation());
    return data != nullptr ? static_cast<uint16_t>(data->GetGroupCount()) : 0;
}

// Null covers both a model without animation sets and an index for which the data has no group, so
// callers must test the result before using it as text.
const char* ModelSkeletal::GetAnimGroupName(uint16_t index) {
    GisData* data = MainData(*GetAnimation());
    const AnimGroup* group = data != nullptr ? data->GetGroup(index) : nullptr;
    return group != nullptr ? group->name : nullptr;
}

uint16_t ModelSkeletal::GetAnimSegmentCount() { return static_cast<uint16_t>(GetAnimation()->GetSegmentNameCount()); }

const char* ModelSkeletal::GetAnimSegmentName(uint16_t index) { return GetAnimation()->GetSegmentName(index); }

bool ModelSkeletal::GetBoneTransInfo(uint16_t animation, uint16_t bone, float time, Matrix& out, bool parentSpace) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetBoneRecordAtFrame(bone, animation, time, out, parentSpace);
}

bool ModelSkeletal::GetBoneMatrixByAnimFrame(uint16_t bone, uint16_t animation, float time, Matrix& out) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetBoneMatrixAtFrame(bone, animation, time, out);
}

bool ModelSkeletal::GetBonePosByAnimFrame(uint16_t bone, uint16_t animation, float time, Vector3& out) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetBonePositionAtFrame(bone, animation, time, out);
}

void ModelSkeletal::PreloadAnimation(const char* name, int32_t level) { GetAnimation()->CacheAnimation(name, level); }

void ModelSkeletal::ClearLoadedAnimations() {
    // The predicate answers false for whatever name it is given, so it speaks for keeping none of
    // them.
    GetAnimation()->KeepAnimLoadLevels([](const std::string&) { return false; });
}

bool ModelSkeletal::ReleaseCachedAnimation(uint16_t clip) {
    // A posted tick may be reading the entry.
    utils::WaitForTask(pendingTask);
    // The erase doubles as the ownership test: the shared cache is released only for a clip this
    // model had listed, and a second call for the same clip returns false without releasing again.
    // With the clip off the list, RefreshPoseCacheView no longer opens the view for it.
    if (cachedClips.erase(clip) == 0)
        return false;
    AnimationCache::Instance().Release(cacheIdentity, clip);
    return true;
}

void ModelSkeletal::SetRootMotionType(int16_t mode) { GetAnimation()->SetRootMotionType(mode); }

}  // namespace zubo::world
