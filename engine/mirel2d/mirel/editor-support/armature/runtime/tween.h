#pragma once

#include "engine/mirel2d/mirel/base/weak_link.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/process_base.h"

namespace mirelstudio {

class ArmatureAnimation;
class Bone;
class FrameData;
class MovementBoneData;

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
    Bone* bone = nullptr;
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

}  // namespace mirelstudio
