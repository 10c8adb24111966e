#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/mirel2d/mirel/editor-support/timeline/frame.h"

namespace mirelstudio::timeline {

// Reports its event to the owning action's frame-event listener when playback reaches it inside
// the playing range, also when a step passes over it.
class EventFrame : public Frame {
public:
    static EventFrame* create();

    bool init();
    void setEvent(std::string value) { event = std::move(value); }
    std::string getEvent() const { return event; }

    // Takes the owning action from the frame's track, so the frame must be in one first.
    void setNode(mirel2d::Node* target) override;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    EventFrame* clone() override;

protected:
    std::string event;
    ActionTimeline* action = nullptr;
};

enum InnerActionType : int32_t {
    LoopAction = 0,
    NoLoopAction = 1,
    SingleFrame = 2,
};

// Plays the action timeline that runs on the frame's node under the node's tag: one frame, or a
// range by indices or by animation name, shortened to end with the outer action.
class InnerActionFrame : public Frame {
public:
    static constexpr const char* allAnimationsName = "-- ALL --";

    static InnerActionFrame* create();

    void setInnerActionType(InnerActionType type) { innerActionType = type; }
    InnerActionType getInnerActionType() const { return innerActionType; }
    void setStartFrameIndex(int32_t index) { startFrameIndex = index; }
    int32_t getStartFrameIndex() const { return startFrameIndex; }
    // Throws std::exception (after a line) while the frame enters by name.
    void setEndFrameIndex(int32_t index);
    int32_t getEndFrameIndex() const { return endFrameIndex; }
    void setSingleFrameIndex(int32_t index) { singleFrameIndex = index; }
    int32_t getSingleFrameIndex() const { return singleFrameIndex; }
    void setEnterWithName(bool value) { enterWithName = value; }
    bool isEnterWithName() const { return enterWithName; }
    // Throws std::exception (after a line) while the frame enters by index.
    void setAnimationName(const std::string& name);
    const std::string& getAnimationName() const { return animationName; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    InnerActionFrame* clone() override;

protected:
    InnerActionType innerActionType = SingleFrame;
    int32_t startFrameIndex = 0;
    int32_t endFrameIndex = 0;
    int32_t singleFrameIndex = 0;
    std::string animationName;
    bool enterWithName = false;
};

}  // namespace mirelstudio::timeline
