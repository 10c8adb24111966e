/*
 * Turns a bone's key frames into its pose of the moment. play sets up the blend-in from the
 * current pose; then each update steps the clock, settles the end of a phase, finds the span
 * around the time with its eased ratio, and writes from plus ratio times between into the bone's
 * tween frame. The span and its flags are remembered, so a frame that stays inside it needs no
 * search. Entering a span also switches the display, the z order and the blend function, and the
 * search queues frame events. The armature's block may hold the pose, so methods that touch it
 * call letGoOfPose first.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/tween.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/truncation.h"
#include "engine/mirel2d/mirel/base/tween_function.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_pose.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"

namespace mirelstudio {
namespace {

// The parameters each easing kind reads: the custom curve its eight control values, the elastic
// kinds a period; a shorter list is passed as none.
int parametersRead(int kind) {
    if (kind == mirel2d::easing::CUSTOM_EASING) {
        return 8;
    }
    // Counts on the elastic kinds standing next to each other in the enum.
    if (kind >= mirel2d::easing::ELASTIC_EASEIN && kind <= mirel2d::easing::ELASTIC_EASEINOUT) {
        return 1;
    }
    return 0;
}

}  // namespace

Tween* Tween::create(Bone* bone) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) Tween(),
                                              [bone](Tween* tween) { return tween->init(bone); });
}

Tween::~Tween() {
    // Just the two frames the tween made itself are let go; tweenData is the bone's.
    mirel2d::replaceRetained<FrameData>(&from, nullptr);
    mirel2d::replaceRetained<FrameData>(&between, nullptr);
}

bool Tween::init(Bone* owner) {
    if (owner == nullptr) {
        return false;
    }
    // The player that drove it and the new bone's block look at their tweens again.
    if (ArmatureAnimation* player = animation) {
        player->tweensChanged();
    }
    bone = owner;
    letGoOfPose();
    // A script may init a tween again: the frames of the first init go.
    mirel2d::replaceRetained<FrameData>(&from, nullptr);
    mirel2d::replaceRetained<FrameData>(&between, nullptr);
    from = new FrameData();
    between = new FrameData();
    fromIsTween = from->isTween;
    betweenHasColor = between->hasColor;
    tweenData = bone->tweenData;
    tweenData->displayIndex = -1;
    animation = bone->getArmature() != nullptr ? bone->getArmature()->getAnimation() : nullptr;
    return true;
}

// An empty span holds no time, as each number is either below 0 or at least 0. The next locate
// therefore searches, and starts from the first key frame.
void Tween::resetSpan() {
    spanStart = 0;
    betweenDuration = 0;
    toIndex = 0;
    fromIndex = 0;
}

void Tween::play(MovementBoneData* track, int durationTo, int durationTweenFrames, int loop, int easing) {
    letGoOfPose();
    // A track without frames (a script's, or an empty one of a file) has nothing to play, nor has
    // a tween whose bone is gone.
    if (track == nullptr || track->frames.empty() || bone == nullptr) {
        return;
    }
    // durationTo becomes the length of the blend-in. When it is 0, the first advance reports a
    // percent of 1 at once and the blend-in ends there.
    ProcessBase::play(durationTo, durationTweenFrames, loop, easing);
    loopType = loop != 0 ? ANIMATION_TO_LOOP_FRONT : ANIMATION_NO_LOOP;
    // Read before setBoneMovement replaces it: the start of the blend-in depends on whether the
    // same track is played again.
    MovementBoneData* previous = movementBoneData;
    resetSpan();
    passLastFrame = false;
    setBoneMovement(track);
    rawDuration = mirel2d::truncateToInt32(track->duration);

    FrameData* first = track->getFrameData(0);
    // The blend-in may enter tweenData itself as its key frame, so it needs the new track's
    // display index by then: the display switches as the blend-in starts, not when it ends.
    tweenData->displayIndex = first->displayIndex;
    Armature* armature = bone->getArmature();
    if (armature != nullptr && armature->getArmatureData() != nullptr &&
        armature->getArmatureData()->version >= versions::kDurationToIndex) {
        const BoneData* rest = bone->getBoneData();
        // Makes the current pose relative to the rest pose before setSpan copies it as the start
        // of the blend-in. Scales become 1 plus the difference, so a scale of 1.5 over a rest of
        // 1.2 gives 1.3, and a bone at rest ends with offsets of 0 and scales of 1.
        tweenData->x -= rest->x;
        tweenData->y -= rest->y;
        tweenData->skewX -= rest->skewX;
        tweenData->skewY -= rest->skewY;
        tweenData->scaleX -= rest->scaleX;
        tweenData->scaleY -= rest->scaleY;
        tweenData->scaleX += 1;
        tweenData->scaleY += 1;
    }

    if (rawDuration == 0) {
        loopType = SINGLE_FRAME;
        setSpan(durationTo == 0 ? first : tweenData, first, true);
        // Clears what an earlier track left: a remaining TWEEN_EASING_MAX would keep progress from
        // writing the pose.
        frameTweenEasing = 0;
    } else if (track->frames.size() > 1) {
        durationTween = mirel2d::truncateToInt32(static_cast<double>(durationTweenFrames) * track->scale);
        if (loop != 0 && track->delay != 0) {
            // A delayed loop starts partway: with a delay of 0.25 the blend-in aims at the pose at
            // 0.75 of the track. That pose is written into between while between is being read,
            // which works because writePose reads each field before it writes it.
            setSpan(tweenData, applyTweenTransform(locateKeyFrames(1 - track->delay), between), true);
        } else {
            // Replaying the same track, or playing without a blend-in, starts on the first key
            // frame instead of the current pose.
            setSpan(previous != track && durationTo != 0 ? tweenData : first, first, true);
        }
    }
    // Puts the start pose into the bone now, without waiting for the next update.
    applyTweenTransform(0, nullptr);
}

void Tween::setAnimation(ArmatureAnimation* value) {
    // The player being left is told as well as the new one, so this runs before the link changes.
    for (ArmatureAnimation* player : {animation.get(), value}) {
        if (player != nullptr) {
            player->tweensChanged();
        }
    }
    animation = value;
}

// Moves the clock alone; the pose follows with the next update that runs. Frame 5 of a rawDuration
// of 11 gives a percent of 0.5, and with a pass of 40 frames a currentFrame of 20.
void Tween::gotoAndPlay(int frameIndex) {
    letGoOfPose();
    seekFrame(frameIndex);
    resetSpan();
    paused = false;
    completed = false;
    playing = true;
    // A one-frame track has no second frame to divide by: it stays at its start.
    currentPercent = rawDuration > 1 ? static_cast<float>(currentFrameIndex / (rawDuration - 1.0)) : 0.0f;
    currentFrame = static_cast<float>(nextFrameIndex) * currentPercent;
}

void Tween::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // Has to come second, since gotoAndPlay clears the pause.
    pause();
}

void Tween::update(float dt) {
    letGoOfPose();
    // The bone is tested first, so the clock stands still too once the bone is gone.
    if (bone != nullptr && advance(dt)) {
        progress();
    }
}

void Tween::handleProgress() {
    letGoOfPose();
    if (bone != nullptr) {
        progress();
    }
}

inline void Tween::progress() {
    if (currentPercent >= 1) [[unlikely]] {
        switch (loopType) {
            case SINGLE_FRAME:
            case ANIMATION_MAX:
                // Breaks out instead of returning, so the pose at exactly 1 is still written
                // below.
                currentPercent = 1;
                completed = true;
                playing = false;
                break;
            case ANIMATION_NO_LOOP:
                loopType = ANIMATION_MAX;
                // Frames run past the blend-in count towards the pass. A blend-in of 10 frames at
                // a percent of 1.2 is 2 frames over, which is 0.05 of a pass of 40, and
                // currentFrame becomes 2. nextFrameIndex must still hold the blend-in's length
                // here.
                currentPercent = durationTween <= 0 ? 1.0f
                                                    : static_cast<float>(nextFrameIndex) * (currentPercent - 1) /
                                                          static_cast<float>(durationTween);
                if (currentPercent >= 1) {
                    currentPercent = 1;
                    completed = true;
                    playing = false;
                    break;
                }
                nextFrameIndex = durationTween;
                currentFrame = static_cast<float>(durationTween) * currentPercent;
                resetSpan();
                break;
            case ANIMATION_TO_LOOP_FRONT:
                loopType = ANIMATION_LOOP_FRONT;
                // At least 1, because the clock divides by it.
                nextFrameIndex = durationTween > 0 ? durationTween : 1;
                if (movementBoneData->delay == 0) {
                    currentPercent = 0;
                    currentFrame = 0;
                } else {
                    // Starts where play aimed the blend-in: a delay of 0.25 and 40 frames give
                    // frame 30 and a percent of 0.75. Frames run past the blend-in are dropped
                    // here, unlike in a single pass.
                    currentFrame = (1 - movementBoneData->delay) * static_cast<float>(nextFrameIndex);
                    currentPercent = currentFrame / static_cast<float>(nextFrameIndex);
                }
                resetSpan();
                break;
            default:
                // Just the frame wraps. The percent stays past 1 for this update, so that a track
                // without delay still reaches its last key frame and that frame's event.
                currentFrame = static_cast<float>(std::fmod(static_cast<double>(currentFrame), nextFrameIndex));
                break;
        }
    }
    if (currentPercent < 1 && loopType < 0) {
        // The blend-in always eases out.
        currentPercent = static_cast<float>(std::sin(currentPercent * versions::kPi / 2));
    }
    float percent = currentPercent;
    // During the blend-in the percent itself is the ratio of the one span play set; key frames are
    // searched only after it.
    if (loopType >= ANIMATION_LOOP_FRONT) {
        percent = locate(currentPercent);
    }
    // With TWEEN_EASING_MAX the bone's frame stays as it is, though locate has already made any
    // change of span with its events and display.
    if (frameTweenEasing != TWEEN_EASING_MAX) {
        applyTransform(percent, tweenData);
    }
}

void Tween::copySpan(Span& out) const {
    out = {{from->x, from->y, from->scaleX, from->scaleY, from->skewX, from->skewY},
           {between->x, between->y, between->scaleX, between->scaleY, between->skewX, between->skewY},
           static_cast<float>(spanStart),
           static_cast<float>(spanStart + betweenDuration),
           static_cast<float>(betweenDuration),
           frameTweenEasing,
           from->easingParams.get(),
           from->easingParamCount,
           passLastFrame,
           fromIsTween,
           betweenHasColor};
}

float Tween::ease(float ratio, int kind, const float* params, int paramCount) {
    const bool enough = params != nullptr && paramCount >= parametersRead(kind);
    return mirel2d::easing::tweenTo(ratio, static_cast<mirel2d::easing::TweenType>(kind), enough ? params : nullptr);
}

void Tween::letGoOfPose() const {
    if (bone != nullptr && bone->poseBlock != nullptr) {
        bone->poseBlock->release();
    }
}

// More than a query: a percent outside the remembered span moves the tween to another one, which
// can switch the display and queue events.
float Tween::locateKeyFrames(float percent) {
    letGoOfPose();
    return bone != nullptr ? locate(percent) : 0.0f;
}

inline float Tween::locate(float percent) {
    // With a rawDuration of 21 a percent of 0.6 is time 12, and in a span from 10 to 15 the plain
    // ratio is (12 - 10) / 5 = 0.4.
    const float playedTime = playedTimeAt(percent);
    if (outsideSpan(playedTime, static_cast<float>(spanStart), static_cast<float>(spanStart + betweenDuration)))
        [[unlikely]] {
        // The track is read only when the span is left.
        float held = 0;
        if (seekSpan(playedTime, held)) {
            return held;
        }
    }

    // A span that wraps from the last key frame back to the first has no length forward: it holds.
    float ratio = betweenDuration <= 0
                      ? 0.0f
                      : (playedTime - static_cast<float>(spanStart)) / static_cast<float>(betweenDuration);
    // The key frame's own easing wins, and 0 there falls back on the movement's. If that is 0 as
    // well, the ratio stays linear.
    const int kind = frameTweenEasing != 0 ? frameTweenEasing : tweenEasing;
    if (kind != TWEEN_EASING_MAX && kind != 0 && !passLastFrame) {
        ratio = ease(ratio, kind, from->easingParams.get(), from->easingParamCount);
    }
    return ratio;
}

bool Tween::seekSpan(float playedTime, float& held) {
    auto& frames = movementBoneData->frames;
    const int length = static_cast<int>(frames.size());
    FrameData* first = frames.at(0);
    FrameData* last = frames.back();
    if (playedTime < static_cast<float>(first->frameIndex)) {
        // The same frame at both ends, so the pose holds on it until the time reaches the track's
        // first key frame.
        setSpan(first, first, true);
        held = currentPercent;
        return true;
    }
    if (playedTime >= static_cast<float>(last->frameIndex)) {
        // The first time past the last key frame sets the flag and goes on to the search, which
        // enters that frame and queues its event. Later calls find the flag set and simply hold
        // it.
        if (passLastFrame) {
            setSpan(last, last, true);
            held = currentPercent;
            return true;
        }
        passLastFrame = true;
    } else {
        passLastFrame = false;
    }

    FrameData* fromFrame = nullptr;
    FrameData* toFrame = nullptr;
    // Files out of order could step round for ever: one lap of the track at most.
    for (int steps = 0; steps < length; ++steps) {
        // The walk starts at the end of the remembered span and queues the event of each key frame
        // it steps on, so a long update loses none: with keys at 0, 5 and 10, going from the first
        // span to time 12 queues those of 5 and 10. An index beyond the track, left by a longer
        // one, starts again at 0.
        fromIndex = toIndex < length ? toIndex : 0;
        fromFrame = frames.at(static_cast<size_t>(fromIndex));
        spanStart = fromFrame->frameIndex;
        toIndex = fromIndex + 1 >= length ? 0 : fromIndex + 1;
        toFrame = frames.at(static_cast<size_t>(toIndex));
        if (!fromFrame->eventName.empty() && animation != nullptr && !animation->isIgnoringFrameEvents()) {
            animation->queueFrameEvent(bone, fromFrame->eventName, fromFrame->frameIndex,
                                       mirel2d::truncateToInt32(playedTime));
        }
        if (playedTime == static_cast<float>(fromFrame->frameIndex) || (passLastFrame && fromIndex == length - 1) ||
            (static_cast<float>(fromFrame->frameIndex) <= playedTime &&
             playedTime < static_cast<float>(toFrame->frameIndex))) {
            break;
        }
    }
    // Negative when the span wraps: from a last key at 10 to a first at 0 it is -10. Its end then
    // lies before its start, so the next update searches again.
    betweenDuration = toFrame->frameIndex - fromFrame->frameIndex;
    frameTweenEasing = fromFrame->tweenEasing;
    setSpan(fromFrame, toFrame, false);
    return false;
}

void Tween::setSpan(FrameData* fromFrame, FrameData* toFrame, bool limit) {
    letGoOfPose();
    if (bone == nullptr) {
        return;
    }
    // When just one end has a display index of 0 or more, the bone holds that end's pose through
    // the span instead of sliding to or from the pose of the end without a display.
    if (fromFrame->displayIndex < 0 && toFrame->displayIndex >= 0) {
        from->copy(toFrame);
        between->subtract(toFrame, toFrame, limit);
    } else if (toFrame->displayIndex < 0 && fromFrame->displayIndex >= 0) {
        from->copy(fromFrame);
        between->subtract(toFrame, toFrame, limit);
    } else {
        from->copy(fromFrame);
        between->subtract(fromFrame, toFrame, limit);
    }
    fromIsTween = from->isTween;
    betweenHasColor = between->hasColor;
    if (!fromFrame->isTween) {
        tweenData->copy(fromFrame);
        // tweenData may be the start of a later blend-in, and with the copied false there
        // applyTransform would hold that blend-in at ratio 0.
        tweenData->isTween = true;
    }
    enterKeyFrame(fromFrame);
}

void Tween::enterKeyFrame(FrameData* keyFrame) {
    letGoOfPose();
    if (keyFrame == nullptr || bone == nullptr) {
        return;
    }
    DisplayManager* displays = bone->getDisplayManager();
    // A forced display stays as it was chosen; key frames still change the z order and the blend
    // function.
    if (!displays->isForceChangeDisplay()) {
        displays->changeDisplayWithIndex(keyFrame->displayIndex, false);
    }
    tweenData->zOrder = keyFrame->zOrder;
    bone->updateZOrder();
    bone->setBlendFunc(keyFrame->blendFunc);
    Armature* child = bone->getChildArmature();
    // A key frame without a movement name leaves the nested armature playing what it plays.
    if (child != nullptr && !keyFrame->movementName.empty()) {
        child->getAnimation()->play(keyFrame->movementName, -1, -1);
    }
}

FrameData* Tween::applyTweenTransform(float percent, FrameData* node) {
    letGoOfPose();
    if (bone == nullptr) {
        return node;
    }
    return applyTransform(percent, node != nullptr ? node : tweenData);
}

inline FrameData* Tween::applyTransform(float percent, FrameData* node) {
    // A key frame that doesn't tween holds its own pose until the next one is entered.
    if (!fromIsTween) {
        percent = 0;
    }
    writePose(percent, *from, *between, *node);
    bone->setTransformDirty(true);
    if (betweenHasColor) [[unlikely]] {
        applyTweenColor(percent, node);
    }
    return node;
}

void Tween::applyTweenColor(float percent, FrameData* node) {
    letGoOfPose();
    if (bone == nullptr) {
        return;
    }
    colour(percent, node);
}

void Tween::colour(float percent, FrameData* node) {
    const auto channel = [percent](int start, int change) {
        // Fractions are cut off: from 255 with a change of -255, a ratio of 0.25 gives 191.25 and
        // so 191.
        return mirel2d::truncateToInt32(static_cast<float>(start) + percent * static_cast<float>(change));
    };
    node->a = channel(from->a, between->a);
    node->r = channel(from->r, between->r);
    node->g = channel(from->g, between->g);
    node->b = channel(from->b, between->b);
    bone->updateColor();
}

}  // namespace mirelstudio
