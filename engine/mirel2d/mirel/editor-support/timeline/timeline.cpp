#include "engine/mirel2d/mirel/editor-support/timeline/timeline.h"

#include <algorithm>

namespace mirelstudio::timeline {
namespace {

int32_t numberOf(const Frame* frame) { return static_cast<int32_t>(frame->getFrameIndex()); }

}  // namespace

Timeline* Timeline::create() {
    auto* track = new Timeline();
    track->autorelease();
    return track;
}

size_t Timeline::GetMemSize() const { return sizeof(Timeline) + frames.capacity() * sizeof(Frame*); }

void Timeline::gotoFrame(int frameIndex) {
    if (!frames.empty()) {
        seekKeyFrame(static_cast<unsigned int>(frameIndex));
        applyCurrentKeyFrame(static_cast<unsigned int>(frameIndex));
    }
}

void Timeline::stepToFrame(int frameIndex) {
    if (!frames.empty()) {
        advanceKeyFrame(static_cast<unsigned int>(frameIndex));
        applyCurrentKeyFrame(static_cast<unsigned int>(frameIndex));
    }
}

void Timeline::layoutFrames() {
    for (Frame* frame : frames) {
        frame->layoutFrame();
    }
}

void Timeline::addFrame(Frame* frame) {
    if (frame == nullptr) {
        return;
    }
    frames.pushBack(frame);
    frame->setTimeline(this);
}

void Timeline::insertFrame(Frame* frame, int index) {
    if (frame == nullptr) {
        return;
    }
    const auto size = static_cast<int>(frames.size());
    frames.insert(static_cast<size_t>(std::clamp(index, 0, size)), frame);
    frame->setTimeline(this);
}

void Timeline::removeFrame(Frame* frame) {
    const ptrdiff_t index = frames.getIndex(frame);
    if (index < 0) {
        return;
    }
    frame->retain();
    frames.erase(static_cast<size_t>(index));
    frame->setTimeline(nullptr);
    if (currentKeyFrame == frame) {
        currentKeyFrame = nullptr;
    }
    frame->release();
}

void Timeline::setNode(mirel2d::Node* target) {
    node = target;
    for (Frame* frame : frames) {
        frame->setNode(target);
    }
}

Timeline* Timeline::clone() {
    Timeline* copy = create();
    copy->actionTag = actionTag;
    for (Frame* frame : frames) {
        copy->addFrame(frame->clone());
    }
    return copy;
}

void Timeline::applyCurrentKeyFrame(unsigned int frameIndex) {
    if (currentKeyFrame == nullptr || currentKeyFrame->getNode() == nullptr) {
        return;
    }
    const float percent =
        span == 0 ? 0.0f
                  : static_cast<float>(static_cast<int32_t>(frameIndex - static_cast<unsigned int>(keyFrameStart))) /
                        static_cast<float>(span);
    currentKeyFrame->apply(percent);
}

void Timeline::seekKeyFrame(unsigned int frameIndex) {
    const auto n = static_cast<int32_t>(frames.size());
    Frame* first = frames.front();
    Frame* last = frames.back();
    Frame* from = nullptr;
    Frame* to = nullptr;
    bool enter = false;
    if (frameIndex < first->getFrameIndex()) {
        enter = keyFrameStart >= numberOf(first);
        fromPosition = toPosition = 0;
        from = to = first;
        keyFrameStart = 0;
        span = numberOf(first);
    } else if (frameIndex >= last->getFrameIndex()) {
        fromPosition = n - 1;
        toPosition = 0;
        from = to = last;
        keyFrameStart = numberOf(last);
        span = 0;
    } else {
        int32_t low = 0;
        int32_t high = n - 1;
        int32_t target = -1;
        while (low <= high) {
            const int32_t mid = (low + high) / 2;
            const unsigned int at = frames.at(static_cast<size_t>(mid))->getFrameIndex();
            // Past the last frame only a list out of order can lead here.
            const bool beforeNext =
                mid + 1 < n && frameIndex < frames.at(static_cast<size_t>(mid + 1))->getFrameIndex();
            if (frameIndex >= at && beforeNext) {
                target = mid;
                break;
            }
            if (at > frameIndex) {
                high = mid - 1;
            } else {
                low = mid + 1;
            }
        }
        target = std::max(target, 0);
        fromPosition = target;
        toPosition = n > 1 ? std::min(target + 1, n - 1) : target;
        from = frames.at(static_cast<size_t>(fromPosition));
        to = frames.at(static_cast<size_t>(toPosition));
        if (target == 0) {
            enter = keyFrameStart < numberOf(from);
        }
        keyFrameStart = numberOf(from);
        span = numberOf(to) - numberOf(from);
    }
    if (enter || from != currentKeyFrame) {
        currentKeyFrame = from;
        if (from->getNode() != nullptr) {
            from->onEnter(to, static_cast<int>(frameIndex));
        }
    }
}

void Timeline::advanceKeyFrame(unsigned int frameIndex) {
    const auto index = static_cast<int64_t>(static_cast<int32_t>(frameIndex));
    if (keyFrameStart <= index && index < static_cast<int64_t>(keyFrameStart) + span) {
        return;
    }
    const auto n = static_cast<int32_t>(frames.size());
    Frame* first = frames.front();
    Frame* last = frames.back();
    Frame* from = nullptr;
    Frame* to = nullptr;
    if (frameIndex < first->getFrameIndex()) {
        from = to = first;
        keyFrameStart = 0;
        span = numberOf(first);
    } else {
        if (frameIndex >= last->getFrameIndex()) {
            frameIndex = last->getFrameIndex();
            if (keyFrameStart >= numberOf(last)) {
                return;
            }
        }
        if (toPosition < 0 || toPosition >= n) {
            toPosition = 0;
        }
        // In ascending order the walk ends within n steps; a list out of order must not make it
        // circle for ever.
        for (int32_t steps = 0; steps < n; ++steps) {
            fromPosition = toPosition;
            from = frames.at(static_cast<size_t>(fromPosition));
            keyFrameStart = numberOf(from);
            toPosition = fromPosition + 1 == n ? 0 : fromPosition + 1;
            to = frames.at(static_cast<size_t>(toPosition));
            if (frameIndex == from->getFrameIndex() ||
                (frameIndex > from->getFrameIndex() && frameIndex < to->getFrameIndex())) {
                break;
            }
            if (from->isEnterWhenPassed()) {
                from->onEnter(to, numberOf(from));
            }
        }
        if (fromPosition == n - 1) {
            to = from;
        }
        span = numberOf(to) - numberOf(from);
    }
    currentKeyFrame = from;
    if (from->getNode() != nullptr) {
        from->onEnter(to, static_cast<int>(frameIndex));
    }
}

}  // namespace mirelstudio::timeline
