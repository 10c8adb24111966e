/*
 * Brings a layout's root under a new node and notes the action timeline that belongs to it,
 * without starting that action.
 */
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_node.h"

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirelstudio::timeline {

ActionTimelineNode* ActionTimelineNode::create(mirel2d::Node* root, ActionTimeline* action) {
    return mirel2d::autoreleasedIfInitialised(
        new ActionTimelineNode(), [root, action](ActionTimelineNode* node) { return node->init(root, action); });
}

bool ActionTimelineNode::init(mirel2d::Node* rootNode, ActionTimeline* action) {
    root = rootNode;
    actionTimeline = action;
    // A null root is accepted: the node is then made without a child and still succeeds.
    if (root != nullptr) {
        // Held while it moves: its old parent may hold the only reference.
        root->retain();
        root->removeFromParent();
        addChild(root);
        root->release();
    }
    return true;
}

}  // namespace mirelstudio::timeline
