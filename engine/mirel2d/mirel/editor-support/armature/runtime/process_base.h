#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirelstudio {

// Loop kinds of a process: negative ones are still blending in from the previous pose.
enum AnimationType {
    SINGLE_FRAME = -4,
    ANIMATION_NO_LOOP = -3,
    ANIMATION_TO_LOOP_FRONT = -2,
    ANIMATION_TO_LOOP_BACK = -1,
    ANIMATION_LOOP_FRONT = 0,
    ANIMATION_LOOP_BACK = 1,
    ANIMATION_MAX = 2,
};

// The frame clock of the animation player and the bone tweens: elapsed seconds become a fractional
// frame and a progress ratio of the current phase (the blend-in, then one pass). UI thread only.
class ProcessBase : public mirel2d::Ref {
public:
    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    // A gap of more than a second is dropped, not caught up.
    virtual void update(float dt);
    virtual int getCurrentFrameIndex();
    virtual void setProcessScale(float scale) { processScale = scale; }
    virtual float getProcessScale() const { return processScale; }
    virtual void setIsPause(bool pause) { paused = pause; }
    virtual bool isPause() const { return paused; }
    virtual void setIsComplete(bool complete) { completed = complete; }
    virtual bool isComplete() const { return completed; }
    virtual void setIsPlaying(bool isPlaying) { playing = isPlaying; }
    virtual bool isPlaying() const { return playing; }
    virtual float getCurrentPercent() const { return currentPercent; }
    virtual int getRawDuration() const { return rawDuration; }
    virtual void seekFrame(int frameIndex);
    // What a phase that ended does; nothing for the bare clock.
    virtual void handleProgress() {}

    bool playing = false;
    int durationTween = 0;
    int currentFrameIndex = 0;
    // What a frame of a tween reads, with the step below, in one cache line of its own: a frame of
    // many armatures finds few of them in cache.
    alignas(64) float processScale = 1.0f;
    bool paused = true;
    bool completed = true;
    float currentPercent = 0;
    int rawDuration = 0;
    int loopType = ANIMATION_LOOP_BACK;
    int tweenEasing = 0;
    float frameInterval = 1.0f / 60;
    float currentFrame = 0;
    int nextFrameIndex = 0;

protected:
    // The clock's step of update, without the phase's handling: true when that is due. Inline, so
    // that a tween's update runs its clock and its pose in one call.
    bool advance(float dt) {
        // A single frame has no length but still completes on its first update.
        if (completed || paused || (rawDuration <= 0 && loopType != SINGLE_FRAME) || dt > 1.0f) {
            return false;
        }
        if (nextFrameIndex <= 0) {
            currentFrame = 0;
            currentPercent = 1;
            return true;
        }
        currentFrame += frameStep(dt);
        currentPercent = currentFrame / static_cast<float>(nextFrameIndex);
        // Within one span fmod gives the frame back unchanged: skip the library call.
        if (!(std::fabs(static_cast<double>(currentFrame)) < nextFrameIndex)) {
            currentFrame = static_cast<float>(std::fmod(static_cast<double>(currentFrame), nextFrameIndex));
        }
        return true;
    }

    // The frames one update of dt moves on.
    float frameStep(float dt) {
        const uint32_t dtBits = std::bit_cast<uint32_t>(dt);
        const uint32_t intervalBits = std::bit_cast<uint32_t>(frameInterval);
        const uint32_t scaleBits = std::bit_cast<uint32_t>(processScale);
        if (!stepKnown || dtBits != stepDtBits || intervalBits != stepIntervalBits || scaleBits != stepScaleBits) {
            step = dt / frameInterval * processScale;
            stepDtBits = dtBits;
            stepIntervalBits = intervalBits;
            stepScaleBits = scaleBits;
            stepKnown = true;
        }
        return step;
    }

private:
    // The last frame step and the bits it came from: at a steady frame time its division is done
    // once, not every frame.
    uint32_t stepDtBits = 0;
    uint32_t stepIntervalBits = 0;
    uint32_t stepScaleBits = 0;
    float step = 0;
    bool stepKnown = false;
};

}  // namespace mirelstudio
