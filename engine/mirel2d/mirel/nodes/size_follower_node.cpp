/*
 * Copies the followed node's content size just before a visit, but only after setFollowed or
 * setSizeDirty has raised the flag.
 */
#include "engine/mirel2d/mirel/nodes/size_follower_node.h"

#include "engine/mirel2d/mirel/base/retained_slot.h"

namespace mirel2d {

// The node kind sits in the top byte of the visit flags; the low 24 bits are kept.
SizeFollowerNode::SizeFollowerNode() { setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24)); }

SizeFollowerNode::~SizeFollowerNode() { replaceRetained<Node>(&followed, nullptr); }

SizeFollowerNode* SizeFollowerNode::create(Node* followed) {
    auto* node = new SizeFollowerNode();
    node->setFollowed(followed);
    node->autorelease();
    return node;
}

void SizeFollowerNode::setFollowed(Node* node) {
    replaceRetained(&followed, node);
    sizeDirty = true;
}

void SizeFollowerNode::visitHelper_preVisit(IRenderer*, const Mat4&, uint32_t) {
    if (!sizeDirty) {
        return;
    }
    // With nothing followed the current size stays, yet the flag is still cleared.
    if (followed != nullptr) {
        setContentSize(followed->getContentSize());
    }
    sizeDirty = false;
}

}  // namespace mirel2d
