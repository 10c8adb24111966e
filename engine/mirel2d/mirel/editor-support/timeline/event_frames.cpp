/*
 * Holds two kinds of frame that act on entry instead of changing a node property. One reports to
 * the action that owns its track, which it looks up whenever its node is set; the other steers an
 * action running on its own node. Both clones set their own fields first and then take the shared
 * ones through copyFrameProperties.
 */
#include "engine/mirel2d/mirel/editor-support/timeline/event_frames.h"

#include <exception>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/editor-support/timeline/frame_making.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelstudio::timeline {

EventFrame* EventFrame::create() {
    EventFrame* frame = autoreleasedFrame(new EventFrame());
    frame->init();
    return frame;
}

bool EventFrame::init() {
    enterWhenPassed = true;
    return true;
}

void EventFrame::setNode(mirel2d::Node* target) {
    Frame::setNode(target);
    // The pointer is not retained; ActionTimeline sets the node again when it gives up a track, so
    // that it is looked up anew.
    action = owningAction(this);
}

void EventFrame::onEnter(Frame*, int currentFrameIndex) {
    // A frame passed over before its node was ever set has no action to report to.
    if (action == nullptr) {
        return;
    }
    // With a playing range of 10 to 40, a frame at 20 reports when playback arrives at 25, one at
    // 5 does not, and neither does one at 30 that lies still ahead.
    if (frameIndex >= static_cast<unsigned int>(action->getStartFrame()) &&
        frameIndex <= static_cast<unsigned int>(action->getEndFrame()) &&
        static_cast<unsigned int>(currentFrameIndex) >= frameIndex) {
        emitEvent();
    }
}

EventFrame* EventFrame::clone() {
    EventFrame* copy = create();
    copy->setEvent(event);
    copy->copyFrameProperties(this);
    return copy;
}

InnerActionFrame* InnerActionFrame::create() { return autoreleasedFrame(new InnerActionFrame()); }

void InnerActionFrame::setEndFrameIndex(int32_t index) {
    if (enterWithName) {
        mirel2d::logWithLevel(0, " cannot set end when enter frame with name. setEnterWithName false firstly!");
        throw std::exception();
    }
    endFrameIndex = index;
}

void InnerActionFrame::setAnimationName(const std::string& name) {
    if (!enterWithName) {
        mirel2d::logWithLevel(0,
                              " cannot set aniamtioname when enter frame with index. setEnterWithName true firstly!");
        throw std::exception();
    }
    animationName = name;
}

void InnerActionFrame::onEnter(Frame*, int) {
    if (node == nullptr) {
        return;
    }
    // This works because ActionTimeline::startWithTarget takes over the tag of its target;
    // changing the node's tag afterwards breaks the match.
    auto* inner = dynamic_cast<ActionTimeline*>(node->getActionByTag(node->getTag()));
    if (inner == nullptr) {
        return;
    }
    if (innerActionType == SingleFrame) {
        inner->gotoFrameAndPause(singleFrameIndex);
        return;
    }
    int32_t start = startFrameIndex;
    int32_t end = endFrameIndex;
    if (enterWithName) {
        if (animationName == allAnimationsName) {
            start = 0;
            end = inner->getDuration();
        } else if (inner->IsAnimationInfoExists(animationName)) {
            const AnimationInfo info = inner->getAnimationInfo(animationName);
            start = info.startIndex;
            end = info.endIndex;
        } else {
            // Playback still goes on, with the stored start and end indices.
            mirel2d::logWithLevel(0, "Animation %s not exists!", animationName.c_str());
        }
    }
    const ActionTimeline* outer = owningAction(this);
    const int32_t duration = outer != nullptr ? outer->getDuration() : 0;
    // Frames left in the outer action minus the length of the inner range. With duration 100, this
    // frame at 80 and a range of 10 to 50 it is 20 - 40 = -20, so the end moves to 30 and both
    // finish together. Unsigned arithmetic makes overflow wrap instead of being undefined.
    const int32_t odd = static_cast<int32_t>(static_cast<uint32_t>(duration) - frameIndex - static_cast<uint32_t>(end) +
                                             static_cast<uint32_t>(start));
    if (odd < 0) {
        end = static_cast<int32_t>(static_cast<uint32_t>(end) + static_cast<uint32_t>(odd));
    }
    if (innerActionType == LoopAction) {
        inner->gotoFrameAndPlay(start, end, true);
    } else if (innerActionType == NoLoopAction) {
        inner->gotoFrameAndPlay(start, end, false);
    }
}

InnerActionFrame* InnerActionFrame::clone() {
    InnerActionFrame* copy = create();
    copy->innerActionType = innerActionType;
    copy->singleFrameIndex = singleFrameIndex;
    if (enterWithName) {
        // The mode must be set before the name, or setAnimationName throws. In the other branch
        // the copy's default mode already lets setEndFrameIndex pass.
        copy->enterWithName = true;
        copy->setAnimationName(animationName);
    } else {
        copy->startFrameIndex = startFrameIndex;
        copy->setEndFrameIndex(endFrameIndex);
    }
    copy->copyFrameProperties(this);
    return copy;
}

}  // namespace mirelstudio::timeline
