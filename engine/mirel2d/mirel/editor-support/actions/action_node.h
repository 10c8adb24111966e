#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_frame.h"

namespace mirel2d {
class Action;
class Node;
class Spawn;
}  // namespace mirel2d

namespace mirelstudio {

class BinaryTreeLoader;
struct BinaryTreeNode;

// The key frames of one animated widget, one list per frame kind, and the animation built from
// them. The widget is not retained (it may be the layout root that owns this node): the node holds
// the widget's liveness and never touches a widget that is gone. Any other object is retained.
class ActionNode : public mirel2d::Ref {
public:
    ActionNode();
    ~ActionNode() override;

    size_t GetMemSize() const override;
    // Sets the target to its state at the time; true when some frame kind decided at or after a frame.
    virtual bool updateActionToTimeLine(float time);
    virtual void playAction();
    virtual void stopAction();
    virtual void initFromJson(const rapidjson::Value& dictionary, mirel2d::Ref* root);
    virtual void initFromBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node, mirel2d::Ref* root);
    virtual bool isActionDoneOnce();
    // The target while it lives, else null.
    virtual mirel2d::Node* getTargetNode();
    virtual void rebuildActions();
    virtual void runOnTarget();
    virtual void initTargetFromRoot(mirel2d::Ref* root);
    virtual void easeToFrame(float duration, float progress, ActionFrame* sourceFrame, ActionFrame* destinationFrame);

    void setUnitTime(float time);
    float getUnitTime() const { return unitTime; }
    void setActionTag(int32_t tag) { actionTag = tag; }
    int32_t getActionTag() const { return actionTag; }
    void setObject(mirel2d::Ref* object);
    mirel2d::Ref* getObject();

    void addFrame(ActionFrame* frame);
    void insertFrame(int index, ActionFrame* frame);
    void deleteFrame(ActionFrame* frame);
    void clearAllFrame();
    int getFirstFrameIndex() const;
    int getLastFrameIndex() const;
    const mirel2d::Vector<ActionFrame*>& getFrames(int frameType) const { return frameLists[frameType]; }

private:
    void forgetObject();

    int32_t currentFrameIndex = 0;
    int32_t destFrameIndex = 0;
    float unitTime = 0.1f;
    int32_t actionTag = 0;
    mirel2d::Spawn* actionSpawn = nullptr;
    mirel2d::Action* action = nullptr;
    mirel2d::Ref* object = nullptr;
    // Set for a widget target; empty for a retained object.
    std::weak_ptr<const void> objectLiveness;
    bool objectRetained = false;
    std::vector<mirel2d::Vector<ActionFrame*>> frameLists;
    int32_t frameArrayNum = kKeyframeMax;
};

}  // namespace mirelstudio
