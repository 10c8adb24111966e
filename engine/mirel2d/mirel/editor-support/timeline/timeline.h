#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/timeline/frame.h"

namespace mirel2d {
class Node;
}

namespace mirelstudio::timeline {

// One track: the key frames of one property of the nodes with one action tag, in ascending frame
// order as the file lists them. A jump finds the key frame by binary search, a step walks forward
// from the current one and enters the event frames it passes.
class Timeline : public mirel2d::Ref {
public:
    static Timeline* create();

    size_t GetMemSize() const override;

    virtual void gotoFrame(int frameIndex);
    virtual void stepToFrame(int frameIndex);
    virtual const mirel2d::Vector<Frame*>& getFrames() const { return frames; }
    virtual void layoutFrames();
    virtual void addFrame(Frame* frame);
    virtual void insertFrame(Frame* frame, int index);
    // The first occurrence only.
    virtual void removeFrame(Frame* frame);
    virtual void setActionTag(int tag) { actionTag = tag; }
    virtual int getActionTag() const { return actionTag; }
    virtual void setNode(mirel2d::Node* target);
    virtual mirel2d::Node* getNode() const { return node; }
    virtual void setActionTimeline(ActionTimeline* action) { actionTimeline = action; }
    virtual ActionTimeline* getActionTimeline() const { return actionTimeline; }
    // The same tag and clones of the frames; no node, owner or search state.
    virtual Timeline* clone();

protected:
    Timeline() = default;

    virtual void applyCurrentKeyFrame(unsigned int frameIndex);
    virtual void seekKeyFrame(unsigned int frameIndex);
    virtual void advanceKeyFrame(unsigned int frameIndex);

    mirel2d::Vector<Frame*> frames;
    Frame* currentKeyFrame = nullptr;
    int32_t keyFrameStart = 0;
    int32_t fromPosition = 0;
    int32_t toPosition = 0;
    int32_t span = 0;
    int32_t actionTag = 0;
    ActionTimeline* actionTimeline = nullptr;
    mirel2d::Node* node = nullptr;
};

}  // namespace mirelstudio::timeline
