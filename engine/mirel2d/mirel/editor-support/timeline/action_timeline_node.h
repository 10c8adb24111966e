#pragma once

#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelstudio::timeline {

class ActionTimeline;

// A node holding a layout's root as its child together with the root's action timeline; neither
// is retained beyond the root being a child.
class ActionTimelineNode : public mirel2d::Node {
public:
    static ActionTimelineNode* create(mirel2d::Node* root, ActionTimeline* action);

    bool init() override { return true; }
    // Moves the root from its parent to this node.
    virtual bool init(mirel2d::Node* root, ActionTimeline* action);
    virtual void setRoot(mirel2d::Node* node) { root = node; }
    virtual mirel2d::Node* getRoot() const { return root; }
    virtual void setActionTimeline(ActionTimeline* action) { actionTimeline = action; }
    virtual ActionTimeline* getActionTimeline() const { return actionTimeline; }

protected:
    ActionTimelineNode() = default;

    mirel2d::Node* root = nullptr;
    ActionTimeline* actionTimeline = nullptr;
};

}  // namespace mirelstudio::timeline
