#pragma once

#include "engine/mirel2d/mirel/editor-support/timeline/frame.h"

namespace mirelstudio::timeline {

template <typename T>
T* autoreleasedFrame(T* frame) {
    frame->autorelease();
    return frame;
}

// A track built by a script may mix kinds: a next frame of another kind counts as this one, so
// nothing moves towards it.
template <typename T>
const T* sameKind(Frame* next, const T& own) {
    const auto* same = dynamic_cast<const T*>(next);
    return same != nullptr ? same : &own;
}

}  // namespace mirelstudio::timeline
