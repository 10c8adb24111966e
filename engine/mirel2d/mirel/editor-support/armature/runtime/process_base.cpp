#include "engine/mirel2d/mirel/editor-support/armature/runtime/process_base.h"

#include <bit>
#include <cmath>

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
    // A single frame has no length but still completes on its first update.
    if (completed || paused || (rawDuration <= 0 && loopType != SINGLE_FRAME) || dt > 1.0f) {
        return;
    }
    if (nextFrameIndex <= 0) {
        currentFrame = 0;
        currentPercent = 1;
    } else {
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
        currentFrame += step;
        currentPercent = currentFrame / static_cast<float>(nextFrameIndex);
        // Within one span fmod gives the frame back unchanged: skip the library call.
        if (!(std::fabs(static_cast<double>(currentFrame)) < nextFrameIndex)) {
            currentFrame = static_cast<float>(std::fmod(static_cast<double>(currentFrame), nextFrameIndex));
        }
    }
    handleProgress();
}

int ProcessBase::getCurrentFrameIndex() {
    // NaN and runaway percents from files truncate without undefined behaviour.
    currentFrameIndex = mirel2d::truncateToInt32(static_cast<double>(rawDuration - 1) * currentPercent);
    return currentFrameIndex;
}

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
