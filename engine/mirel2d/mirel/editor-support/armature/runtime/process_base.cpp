/*
 * Switches the clock between playing, paused and finished and leaves the stepping to the header's
 * advance, whose due steps update hands on to handleProgress; play takes just the phase's length
 * and the easing, so rawDuration, loopType and durationTween stay as they were.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/process_base.h"

#include "engine/mirel2d/mirel/base/truncation.h"

namespace mirelstudio {

void ProcessBase::play(int durationTo, int, int, int easing) {
    currentFrame = 0;
    nextFrameIndex = durationTo;
    paused = false;
    completed = false;
    playing = true;
    tweenEasing = easing;
}

void ProcessBase::pause() {
    paused = true;
    playing = false;
}

void ProcessBase::resume() {
    paused = false;
    playing = true;
}

void ProcessBase::stop() {
    completed = true;
    playing = false;
}

void ProcessBase::update(float dt) {
    if (advance(dt)) {
        handleProgress();
    }
}

int ProcessBase::getCurrentFrameIndex() {
    // NaN and runaway percents from files truncate without undefined behaviour.
    currentFrameIndex = mirel2d::truncateToInt32(static_cast<double>(rawDuration - 1) * currentPercent);
    return currentFrameIndex;
}

// Leaves the blend-in: a single pass or a front loop moves on to the kind that follows it, and the
// phase's length becomes that of the pass.
void ProcessBase::seekFrame(int frameIndex) {
    if (loopType == ANIMATION_NO_LOOP) {
        loopType = ANIMATION_MAX;
    } else if (loopType == ANIMATION_TO_LOOP_FRONT) {
        loopType = ANIMATION_LOOP_FRONT;
    }
    currentFrameIndex = frameIndex;
    nextFrameIndex = durationTween;
}

}  // namespace mirelstudio
