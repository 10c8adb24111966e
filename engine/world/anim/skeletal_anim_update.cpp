/*
 * Advances the playing clips once per update and, when a pose is wanted, samples, layers and
 * cross-fades them into the current channel's pose. Update leads to RunUpdate, which handles the
 * outgoing previous channel first and the incoming current one second, then fades between them and
 * publishes the result through outputPose. EvaluateChannel and AdvanceChannel are the sampling and
 * clock-only forms of the same branches, so layers, fades and events move on even without a pose.
 * Events gather in firedEvents, which is emptied at the start of each update.
 */
#include <algorithm>
#include <cstring>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/gis_clip_set.h"
#include "engine/world/anim/i_anim_clip_set.h"
#include "engine/world/anim/i_skeletal_anim_model.h"
#include "engine/world/anim/i_skeletal_anim_steps.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

SkeletalAnim::SkeletalAnim(const FrameTimeControl* frameTime)
    : current(frameTime), previous(frameTime), frameTime(frameTime) {
    boneParent.fill(kNoBone);
    boneNextSibling.fill(kNoBone);
    boneFirstChild.fill(kNoBone);
}

SkeletalAnim::~SkeletalAnim() { Clear(); }

// A timer given at construction takes precedence over the global one. The value is in
// milliseconds; SimpleTwist divides it by 1000 to get seconds.
double SkeletalAnim::FrameTime() const {
    return frameTime != nullptr ? frameTime->GetFrameTime() : zubo::GetFrameTime();
}

void SkeletalAnim::EraseLayer(std::vector<AnimChannel>& layers, size_t position) {
    if (position < layers.size()) {
        layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

// Only the flag is cleared; the override pose stays allocated, and SkinPose ignores it while the
// flag is off.
bool SkeletalAnim::DropOverridePose() {
    const bool had = hasOverrides;
    hasOverrides = false;
    return had;
}

void SkeletalAnim::Update(bool wantPose) {
    DropOverridePose();
    if (wantPose) {
        UpdatePose();
    } else {
        AdvanceWithoutPose();
    }
    // UpdateBoneMatrices skips bones marked here, so clearing the marks last lets the matrix pass
    // after this update rebuild them.
    sampled.fill(0);
}

// All or nothing: a single layer whose clip is not available holds back the whole channel, which
// then keeps its last pose.
bool SkeletalAnim::CanEvaluate(const AnimChannel& channel, const std::vector<AnimChannel>& layers) {
    if (!IsClipAvailable(channel)) {
        return false;
    }
    return std::all_of(layers.begin(), layers.end(), [&](const AnimChannel& layer) { return IsClipAvailable(layer); });
}

void SkeletalAnim::FindChannelKey(AnimChannel& channel) {
    if (IAnimClipSet* set = GetSet(channel.setNumber); set != nullptr && channel.HasClip()) {
        channel.keyIndex = set->FindKey(channel.clipId, static_cast<float>(channel.clock.Time()), channel.keyHint,
                                        &channel.keyFraction);
    }
}

// A filled first overlay slot counts as layering even when no overlay is passed, and sends the
// channel down the weighted path.
bool SkeletalAnim::IsLayered(const std::vector<AnimChannel>& layers, const AnimOverlay* overlay) const {
    return !layers.empty() || overlay != nullptr || overlays[0] != nullptr;
}

// Collects the events between two clip times, the clock's readings before and after its step. A
// clip without a name yields none, because each record carries the hash of that name.
void SkeletalAnim::QueueEvents(const AnimChannel& channel, float from, float to) {
    IAnimClipSet* set = GetSet(channel.setNumber);
    const char* clipName = set != nullptr && channel.HasClip() ? set->GetClipName(channel.clipId) : nullptr;
    if (clipName == nullptr) {
        return;
    }
    eventIndices.clear();
    set->CollectEvents(channel.clipId, from, to, channel.clock, eventIndices);
    for (const uint16_t index : eventIndices) {
        const char* name = nullptr;
        const char* parameter = nullptr;
        if (!set->GetEvent(channel.clipId, index, name, parameter) || name == nullptr) {
            continue;
        }
        FiredEvent event;
        event.clipId = channel.clipId;
        std::strncpy(event.name, name, sizeof(event.name) - 1);
        // The hash covers the full name, while the copy in the event is cut to its buffer, so long
        // names should be compared by hash.
        event.nameHash = common::HashString(name);
        // An event without a parameter repeats its name hash here, so equal hashes mean that none
        // was given.
        event.parameterHash =
            parameter != nullptr && parameter[0] != '\0' ? common::HashString(parameter) : event.nameHash;
        firedEvents.Push(event);
        eventRecords.push_back({channel.clipId, channel.setNumber, common::HashString(clipName), event.nameHash, 1,
                                event.parameterHash, name});
    }
}

// Plays the layers in list order over the channel's pose, or only moves their clocks and fades
// when sample is false. EvaluateChannel must have cleared the weights, sampled the channel and set
// destination beforehand.
void SkeletalAnim::RunLayers(AnimChannel& channel, std::vector<AnimChannel>& layers, bool sample) {
    int32_t priority = channel.priority;
    size_t i = 0;
    while (i < layers.size()) {
        AnimChannel& layer = layers[i];
        float weight = 0.0f;
        if (!layer.IsPlaying()) {
            // A stopped layer whose fade has run out is removed. The index stays put, since the
            // next layer has moved into this slot.
            if (layer.fade <= 0.0f) {
                EraseLayer(layers, i);
                continue;
            }
            // The weight is taken before the fade shrinks, so the first update after the stop
            // still blends at full weight.
            weight = layer.weight * layer.fade;
            layer.fade -= static_cast<float>(FrameTime() * kLayerFadePerMs);
        } else {
            const auto from = static_cast<float>(layer.clock.Time());
            layer.clock.Update();
            const auto to = static_cast<float>(layer.clock.Time());
            weight = layer.weight;
            if (!layer.clock.Playing()) {
                // The clock ran out during this step; the fade starts at 1 and the branch above
                // counts it down on later updates.
                layer.fade = 1.0f;
            }
            QueueEvents(layer, from, to);
        }
        FindChannelKey(layer);
        if (sample) {
            // A layer of higher priority discards the weights gathered so far and blends as if
            // nothing came before it. With the channel at 0 and layers at 2 and then 1, the
            // weights are cleared once, at the first layer.
            if (priority < layer.priority) {
                ClearWeights();
                priority = layer.priority;
            }
            SampleChannelWeighted(layer, 0, nullptr);
            // BlendSubtreeWeighted receives only a bone and a weight, so the channels to blend
            // must be in source and destination before the call.
            source = &layer;
            if (IsClipRooted(layer)) {
                AnimPose& to = channel.EnsurePose();
                const uint16_t limit = BoneLimit();
                IAnimClipSet* set = GetSet(layer.setNumber);
                const bool hasClip = set != nullptr && layer.HasClip();
                for (uint16_t b = 0; b < limit; ++b) {
                    const bool hasTrack =
                        hasClip && set->GetTrackIndex(layer.clipId, static_cast<uint8_t>(b)) != kNoTrack;
                    BoneBlendFactors(weight, static_cast<uint8_t>(b), layer.componentMask, hasTrack, blendFactors[b]);
                }
                math3d::TransInfo::LerpPerChannel(to.bones.data(), layer.pose->bones.data(), blendFactors, limit);
            } else {
                BlendSubtreeWeighted(static_cast<uint8_t>(GetSet(layer.setNumber)->GetClipRootBone(layer.clipId)),
                                     weight);
            }
        }
        ++i;
    }
}

// Adds the overlay's motion to the channel as a difference from the overlay's own reference pose:
// mode 1 adds it, mode 2 subtracts it, and another mode weighs it by 0.
void SkeletalAnim::RunPartner(AnimChannel& channel, AnimOverlay* overlay, int32_t mode, bool sample) {
    if (overlay == nullptr) {
        return;
    }
    AnimChannel& partnerChannel = overlay->channel;
    if (IsClipAvailable(partnerChannel)) {
        if (!overlay->started) {
            StartOverlay(*overlay);
        }
        if (partnerChannel.IsPlaying()) {
            partnerChannel.clock.Update();
            FindChannelKey(partnerChannel);
            if (sample) {
                SampleChannel(partnerChannel, 0, nullptr);
                const float factor = mode == 1 ? 1.0f : (mode == 2 ? -1.0f : 0.0f);
                AnimPose& to = channel.EnsurePose();
                AnimPose& from = partnerChannel.EnsurePose();
                for (uint16_t b = 0; b < BoneLimit(); ++b) {
                    if (partnerChannel.referencePose != nullptr) {
                        // Turns the overlay's pose into a difference in place. That is harmless to
                        // the next update because the pose is sampled afresh each time before this
                        // loop.
                        math3d::TransInfoAdd(from.bones[b], partnerChannel.referencePose->bones[b], -1.0f, true);
                    }
                    math3d::TransInfoAdd(to.bones[b], from.bones[b], factor, false);
                }
            }
        }
    }
    // Requested even when the clip was not available above, so that a later update can start the
    // overlay.
    RequestClip(partnerChannel, 1);
    if (model != nullptr && partnerChannel.HasClip()) {
        model->LoadBoundObjectsForAnimation(partnerChannel.clipId);
    }
}

// The clock is set before sampling, so the reference pose shows the clip at startTime. If the clip
// is not available, started stays false and RunPartner tries again on its next call.
void SkeletalAnim::StartOverlay(AnimOverlay& overlay) {
    AnimChannel& channel = overlay.channel;
    if (!IsClipAvailable(channel)) {
        return;
    }
    channel.clock.SetTime(overlay.startTime);
    channel.clock.SetSpeed(overlay.speed);
    channel.clock.Play();
    FindChannelKey(channel);
    SampleChannel(channel, 0, nullptr);
    // A copy, so later samples into the channel's pose leave the reference unchanged.
    channel.referencePose = std::make_unique<AnimPose>(channel.EnsurePose());
    overlay.started = true;
}

void SkeletalAnim::AdvanceSplitPartner(const AnimChannel& channel, AnimChannel& other) {
    // The partner's key is found in the channel's set.
    other.clock.Update();
    if (IAnimClipSet* set = GetSet(channel.setNumber); set != nullptr && other.HasClip()) {
        other.keyIndex =
            set->FindKey(other.clipId, static_cast<float>(other.clock.Time()), other.keyHint, &other.keyFraction);
    }
}

// Takes one of three routes: split body, a plain sample with an optional signed pose added, or the
// weighted blend of layers and partner. The channel's clock must already have been stepped,
// because the key is looked up from its present time.
void SkeletalAnim::EvaluateChannel(AnimChannel& channel, std::vector<AnimChannel>& layers, AnimOverlay* overlay,
                                   int32_t mode, const AnimPose* pose) {
    if (!CanEvaluate(channel, layers)) {
        return;
    }
    FindChannelKey(channel);
    if (combineMode == kSplitBody) {
        SampleChannel(channel, 1, nullptr);
        if (overlay != nullptr) {
            AnimChannel& other = overlay->channel;
            AdvanceSplitPartner(channel, other);
            SampleChannel(other, -1, nullptr);
            AnimPose& to = channel.EnsurePose();
            const AnimPose& from = other.EnsurePose();
            for (uint16_t b = 0; b < BoneLimit(); ++b) {
                // Unmarked bones come from the overlay, while bones marked by MarkBonesUnder keep
                // the channel's own pose. Layers are not run in this mode.
                if (bodyPart[b] == 0) {
                    to.bones[b] = from.bones[b];
                }
            }
        }
        return;
    }
    if (!IsLayered(layers, overlay)) {
        SampleChannel(channel, 0, nullptr);
        if (mode != 0 && pose != nullptr) {
            AnimPose& to = channel.EnsurePose();
            for (uint16_t b = 0; b < BoneLimit(); ++b) {
                to.bones[b].AddSigned(pose->bones[b], mode);
            }
        }
        return;
    }
    ClearWeights();
    SampleChannelWeighted(channel, 0, nullptr);
    destination = &channel;
    RunLayers(channel, layers, true);
    // The partner comes last so that its difference is added to the finished blend of the layers.
    RunPartner(channel, overlay, mode, true);
}

// Makes the same choices as EvaluateChannel without sampling, so layers and overlays are at the
// right time when a pose is wanted again. The channel's pose is left as it was.
void SkeletalAnim::AdvanceChannel(AnimChannel& channel, std::vector<AnimChannel>& layers, AnimOverlay* overlay) {
    if (!CanEvaluate(channel, layers)) {
        return;
    }
    FindChannelKey(channel);
    if (combineMode == kSplitBody) {
        if (overlay != nullptr) {
            AdvanceSplitPartner(channel, overlay->channel);
        }
        return;
    }
    if (!IsLayered(layers, overlay)) {
        return;
    }
    ClearWeights();
    RunLayers(channel, layers, false);
    RunPartner(channel, overlay, 0, false);
}

// Runs at the start of each update, whether or not anything plays. Clearing firedEvents here means
// events stay readable until the next update begins.
void SkeletalAnim::RequestAllClips() {
    firedEvents.Clear();
    RequestClip(previous, 1);
    RequestClip(current, 1);
    if (model != nullptr) {
        if (previous.HasClip()) {
            model->LoadBoundObjectsForAnimation(previous.clipId);
        }
        if (current.HasClip()) {
            model->LoadBoundObjectsForAnimation(current.clipId);
        }
    }
    for (const AnimChannel& layer : currentLayers) {
        RequestClip(layer, 1);
    }
    for (const AnimChannel& layer : previousLayers) {
        RequestClip(layer, 1);
    }
}

void SkeletalAnim::StepOverlays(AnimChannel& channel, bool isPrevious) {
    if (steps == nullptr) {
        return;
    }
    const int32_t slots = std::min(overlaySlotCount, kOverlaySlots);
    for (int32_t slot = 0; slot < slots - 1; ++slot) {
        steps->StepOverlay(channel, isPrevious, slot);
    }
}

// The remaining time rests at 0 for one update and becomes -1 on the next: 10 ms left with a 16 ms
// frame at rate 1 gives 0, then -1. Stopping the previous clock at 0 is what makes RunUpdate skip
// that channel from then on.
void SkeletalAnim::CountDownFade() {
    if (fadeRemaining > 0.0f) {
        fadeRemaining -= static_cast<float>(globalRate * FrameTime());
        if (fadeRemaining <= 0.0f) {
            fadeRemaining = 0.0f;
            previous.clock.SetPlaying(false);
        }
    } else {
        fadeRemaining = -1.0f;
    }
}

void SkeletalAnim::CrossFade() {
    if (fadeRemaining > 0.0f && previous.pose != nullptr) {
        // This is the previous pose's share, falling from 1 to 0: with 50 of 200 ms left, t is
        // 0.25 and the current clip supplies three quarters.
        const float t = fadeLength > 0.0f ? std::min(fadeRemaining / fadeLength, 1.0f) : 1.0f;
        if (IsClipRooted(current)) {
            AnimPose& to = current.EnsurePose();
            for (uint16_t b = 0; b < BoneLimit(); ++b) {
                to.bones[b].Lerp(previous.pose->bones[b], t);
            }
        } else {
            // The sub-tree clip fades over its own bones and the update goes on, so the fade ends.
            source = &previous;
            destination = &current;
            LerpSubtree(static_cast<uint8_t>(GetSet(current.setNumber)->GetClipRootBone(current.clipId)), t);
        }
    }
    // Counted down after blending, so a fade that has not yet run any time begins with the
    // previous pose alone.
    CountDownFade();
}

void SkeletalAnim::ShowPose() {
    // Points at the current channel's pose without owning it, and is set first so that the steps
    // below run with the new pose already published.
    outputPose = current.pose.get();
    if (postSampleHook != 0 && steps != nullptr) {
        steps->PostSample();
    }
    if (steps != nullptr) {
        steps->PostPose();
    }
}

// Walks the hint one key at a time up to the key in use instead of jumping, so a sync key passed
// within a long frame is still noticed.
void SkeletalAnim::StepKeyHint() {
    IAnimClipSet* set = GetSet(current.setNumber);
    if (set == nullptr || !current.HasClip()) {
        return;
    }
    const int32_t keys = set->GetKeyCount(current.clipId);
    // A key index the clip does not have ends the walk after one lap.
    for (int32_t step = 0; current.keyHint != current.keyIndex && step <= keys; ++step) {
        if (!current.clock.Reversed()) {
            current.keyHint = static_cast<uint16_t>(current.keyHint + 1);
            // Wraps only when the target lies behind: with 10 keys and keyIndex 2, a hint of 8
            // becomes 9 and then 0, and goes on to 2.
            if (current.keyHint >= keys - 1 && current.keyIndex < current.keyHint) {
                current.keyHint = 0;
            }
        } else {
            // Playing backwards, the step below key 0 leads to the last key; a clip with no keys
            // stays at 0.
            current.keyHint = current.keyHint == 0 ? static_cast<uint16_t>(std::max(keys - 1, 0))
                                                   : static_cast<uint16_t>(current.keyHint - 1);
        }
        if (transitType == kTransitSync && previous.IsPlaying() && steps != nullptr &&
            set->GetSyncKey(current.clipId, current.syncField) == current.keyHint) {
            steps->CheckEventKey(previous, current);
        }
    }
}

void SkeletalAnim::UpdatePose() { RunUpdate(true); }

void SkeletalAnim::AdvanceWithoutPose() { RunUpdate(false); }

// Both kinds of update pass through here, so clocks, fades and events behave alike with or without
// a pose.
void SkeletalAnim::RunUpdate(bool withPose) {
    RequestAllClips();
    if (!current.IsPlaying() || !current.HasClip()) {
        // The clocks moved on earlier without sampling and the clip has since stopped, so the pose
        // is brought up to date once. Mode 0 and a null pose leave out the combine pose.
        if (poseStale != 0) {
            EvaluateChannel(current, currentLayers, partner, 0, nullptr);
            ShowPose();
        } else if (withPose && posePending != 0) {
            ShowPose();
        }
        poseStale = 0;
        posePending = 0;
        return;
    }
    // Evaluated ahead of the current channel because CrossFade reads its pose for this same
    // update.
    if (previous.IsPlaying()) {
        previous.clock.Update();
        if (withPose) {
            EvaluateChannel(previous, previousLayers, partner, previousCombineMode, previousCombinePose);
        } else {
            AdvanceChannel(previous, previousLayers, partner);
        }
        StepOverlays(previous, true);
    }
    // The two readings bracket the clock's step and give QueueEvents the span to search.
    const auto from = static_cast<float>(current.clock.Time());
    current.clock.Update();
    const auto to = static_cast<float>(current.clock.Time());
    if (withPose) {
        EvaluateChannel(current, currentLayers, partner, combineMode, combinePose);
    } else {
        AdvanceChannel(current, currentLayers, partner);
    }
    StepOverlays(current, false);
    if (withPose) {
        poseStale = 0;
        CrossFade();
        ShowPose();
    } else {
        // Records that time has moved past the pose, so that a later update can catch up even if
        // the clip has ended by then.
        poseStale = 1;
        CountDownFade();
    }
    // The current clip's own events follow those of its layers in the queue. The previous clip
    // queues none itself, although its layers still do through RunLayers.
    QueueEvents(current, from, to);
    StepKeyHint();
    posePending = 0;
}

}  // namespace zubo::world
