#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_node.h"

namespace mirelstudio::timeline {

ActionTimelineNode* ActionTimelineNode::create(mirel2d::Node* root, ActionTimeline* action) {
    auto* node = new ActionTimelineNode();
    if (!node->init(root, action)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ActionTimelineNode::init(mirel2d::Node* rootNode, ActionTimeline* action) {
    root = rootNode;
    actionTimeline = action;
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
