#pragma once

#include <cmath>

#include "engine/mirel2d/mirel/base/weak_link.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/process_base.h"

namespace mirelstudio {

class ArmatureAnimation;
class ArmaturePose;
class Bone;

// One bone's interpolator: finds the two key frames of the bone's track around the current time,
// eases between them and writes the pose into the bone's tween frame. Owned by its bone.
class Tween final : public ProcessBase {
public:
    static Tween* create(Bone* bone);
    ~Tween() override;
    // Hints the cache with the frames and the bone one update reads.
    void prefetchFrames() const {
        __builtin_prefetch(tweenData);
        __builtin_prefetch(from);
        __builtin_prefetch(between);
    }
    size_t GetMemSize() const override { return sizeof(*this); }

    virtual bool init(Bone* bone);
    using ProcessBase::play;
    virtual void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);
    virtual void setBoneMovement(MovementBoneData* movementBoneData) { this->movementBoneData = movementBoneData; }
    virtual MovementBoneData* getBoneMovement() const { return movementBoneData; }

    void setAnimation(ArmatureAnimation* value);
    ArmatureAnimation* getAnimation() const { return animation; }

    // The clock, the key search and the pose in one call: the hot path of every frame.
    void update(float dt) override;
    void handleProgress() override;
    // The eased ratio within the span that holds the percent of the track.
    virtual float locateKeyFrames(float percent);
    virtual void setSpan(FrameData* from, FrameData* to, bool limit);
    // Into the bone's tween frame when node is null.
    virtual FrameData* applyTweenTransform(float percent, FrameData* node = nullptr);
    virtual void applyTweenColor(float percent, FrameData* node);
    virtual void enterKeyFrame(FrameData* keyFrame);

    Tween() = default;

private:
    friend class ArmaturePose;

    // The span's values a frame within it reads, copied out: they change only when the span does.
    struct Pose {
        float x, y, scaleX, scaleY, skewX, skewY;
    };
    struct Span {
        Pose from;
        Pose by;
        // The span's bounds and length as the key search converts them, converted once.
        float start;
        float end;
        float length;
        int frameTweenEasing;
        const float* easingParams;
        int easingParamCount;
        bool passLastFrame;
        bool fromIsTween;
        bool betweenHasColor;
    };
    void copySpan(Span& out) const;
    // What a frame did that stays within its span and its pass, or within the blend-in: the clock
    // moved on and, when kPosed, ratio is the eased, tween-checked ratio of the pose (and of the
    // colour, when the span has one). kUnusual changes nothing: the frame needs update's whole
    // path (a span or a phase ending).
    enum class Step { kStill, kPosed, kUnusual };
    // Inline, at every optimisation level: the block's walk runs it for every tween.
    [[gnu::always_inline]] Step stepWithinSpan(float dt, const Span& span, float& ratio);
    // The eased ratio; the curve's parameters are used only when there are enough of them.
    static float ease(float ratio, int kind, const float* params, int paramCount);
    // The colour step of a posed frame, into the bone's frame and its display.
    void colourWithinSpan(float ratio) { colour(ratio, tweenData); }
    void colour(float percent, FrameData* node);
    // The pose at ratio of a span, for the per-object update (the frames) and the block (copies).
    template <typename From, typename By, typename Out>
    static void writePose(float ratio, const From& from, const By& by, Out& node) {
        node.x = from.x + ratio * by.x;
        node.scaleX = from.scaleX + ratio * by.scaleX;
        node.scaleY = from.scaleY + ratio * by.scaleY;
        node.skewX = from.skewX + ratio * by.skewX;
        node.skewY = from.skewY + ratio * by.skewY;
        node.y = from.y + ratio * by.y;
    }
    // A delayed track's pass past 1 wraps before the key search.
    void wrapDelayedPass(float& percent) const {
        if (percent > 1 && movementBoneData->delay != 0) {
            percent = static_cast<float>(std::fmod(static_cast<double>(percent), 1.0));
        }
    }
    // The key search's time for a clock percent, wrapped.
    float playedTimeAt(float& percent) const {
        wrapDelayedPass(percent);
        return static_cast<float>(rawDuration - 1) * percent;
    }
    // The span's bounds as the key search converts them: end is its start plus its duration.
    static bool outsideSpan(float playedTime, float start, float end) {
        return playedTime < start || playedTime >= end;
    }
    // The bone's pose may be held by its armature's dense block: written back before the tween
    // reads or writes the bone's frame itself.
    void letGoOfPose() const;
    void resetSpan();
    // The bodies of handleProgress, locateKeyFrames and applyTweenTransform, inlined into update.
    [[gnu::always_inline]] void progress();
    [[gnu::always_inline]] float locate(float percent);
    [[gnu::always_inline]] FrameData* applyTransform(float percent, FrameData* node);
    // Leaves the remembered span for the one that holds playedTime; true with the ratio to return
    // when no span holds it.
    bool seekSpan(float playedTime, float& held);

    MovementBoneData* movementBoneData = nullptr;
    FrameData* tweenData = nullptr;
    FrameData* from = nullptr;
    FrameData* between = nullptr;
    // A script may keep the tween after its bone goes: then it reads null and the tween does nothing.
    mirel2d::WeakLink<Bone> bone;
    int frameTweenEasing = 0;
    int betweenDuration = 0;
    int spanStart = 0;
    int fromIndex = 0;
    int toIndex = 0;
    mirel2d::WeakLink<ArmatureAnimation> animation;
    bool passLastFrame = false;
    // The span's flags, kept here: the frames' lines that hold them are not read every frame.
    bool fromIsTween = true;
    bool betweenHasColor = false;
};

inline Tween::Step Tween::stepWithinSpan(float dt, const Span& span, float& ratio) {
    // The tests of advance, progress and locate, in their order: a frame that passes them all
    // computes what they would, with the same operations.
    if (completed || paused || (rawDuration <= 0 && loopType != SINGLE_FRAME) || dt > 1.0f) {
        return Step::kStill;
    }
    if (nextFrameIndex <= 0) {
        return Step::kUnusual;
    }
    float frame = currentFrame + frameStep(dt);
    const float clockPercent = frame / static_cast<float>(nextFrameIndex);
    if (!(std::fabs(static_cast<double>(frame)) < nextFrameIndex)) {
        frame = static_cast<float>(std::fmod(static_cast<double>(frame), nextFrameIndex));
    }
    float percent = clockPercent;
    if (percent >= 1) {
        // A loop's pass ends: the frame wraps and the percent past 1 goes on to the key search.
        if (loopType != ANIMATION_LOOP_FRONT && loopType != ANIMATION_LOOP_BACK) {
            return Step::kUnusual;
        }
        frame = static_cast<float>(std::fmod(static_cast<double>(frame), nextFrameIndex));
        wrapDelayedPass(percent);
    } else if (!(percent < 1)) {
        return Step::kUnusual;
    } else if (loopType < ANIMATION_LOOP_FRONT) {
        // The blend-in eases out by a sine, over the whole pose: no key search.
        currentFrame = frame;
        currentPercent = static_cast<float>(std::sin(clockPercent * versions::kPi / 2));
        if (span.frameTweenEasing == TWEEN_EASING_MAX) {
            return Step::kStill;
        }
        ratio = span.fromIsTween ? currentPercent : 0.0f;
        return Step::kPosed;
    }
    // As locate's playedTimeAt, its wrap done above, where a pass ends: the common frame skips its test.
    const float playedTime = static_cast<float>(rawDuration - 1) * percent;
    if (outsideSpan(playedTime, span.start, span.end)) {
        return Step::kUnusual;
    }
    currentFrame = frame;
    currentPercent = clockPercent;
    if (span.frameTweenEasing == TWEEN_EASING_MAX) {
        return Step::kStill;
    }
    ratio = (playedTime - span.start) / span.length;
    const int kind = span.frameTweenEasing != 0 ? span.frameTweenEasing : tweenEasing;
    if (kind != TWEEN_EASING_MAX && kind != 0 && !span.passLastFrame) {
        ratio = ease(ratio, kind, span.easingParams, span.easingParamCount);
    }
    if (!span.fromIsTween) {
        ratio = 0;
    }
    return Step::kPosed;
}

}  // namespace mirelstudio
