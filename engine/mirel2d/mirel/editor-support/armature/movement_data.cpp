/*
 * Makes the objects that hold an animation's key frames, and copies one frame's tween values onto
 * another. The create methods return autoreleased objects, so a caller that wants to keep one has
 * to retain it or put it in a container that does.
 */
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirelstudio {

FrameData* FrameData::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) FrameData(), [](FrameData*) { return true; });
}

size_t FrameData::GetMemSize() const { return sizeof(*this) + 4 * static_cast<size_t>(easingParamCount); }

void FrameData::copy(const BaseData* baseData) {
    BaseData::copy(baseData);
    const auto* frame = dynamic_cast<const FrameData*>(baseData);
    // Any other kind of BaseData contributes its base part only; the tween fields here then keep
    // their values.
    if (frame == nullptr) {
        return;
    }
    duration = frame->duration;
    displayIndex = frame->displayIndex;
    tweenEasing = frame->tweenEasing;
    easingParamCount = frame->easingParamCount;
    easingParams.reset();
    if (easingParamCount > 0) {
        easingParams.reset(new float[static_cast<size_t>(easingParamCount)]);
        if (frame->easingParams != nullptr) {
            std::copy_n(frame->easingParams.get(), easingParamCount, easingParams.get());
        } else {
            // A count without an array gives zeros, so code that reads up to easingParamCount
            // finds defined values.
            std::fill_n(easingParams.get(), easingParamCount, 0.0f);
        }
    }
    blendFunc = frame->blendFunc;
    isTween = frame->isTween;
}

MovementBoneData* MovementBoneData::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) MovementBoneData(),
                                              [](MovementBoneData* track) { return track->init(); });
}

size_t MovementBoneData::GetMemSize() const { return sizeof(*this) + 4 * frames.capacity(); }

MovementData* MovementData::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) MovementData(), [](MovementData*) { return true; });
}

void AnimationData::addMovement(MovementData* movData) {
    // The name is the key, so it must be set before this call; the list keeps the order of adding,
    // and an armature takes its first pose from the front entry.
    movements.insert(movData->name, movData);
    movementNames.push_back(movData->name);
}

AnimationData* AnimationData::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) AnimationData(), [](AnimationData*) { return true; });
}

}  // namespace mirelstudio
