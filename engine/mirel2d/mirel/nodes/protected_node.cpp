/*
 * Keeps a second list of children beside the ordinary ones, with its own add, find, remove and
 * sort methods. Adding or reordering only marks the list dirty, and the sort waits until
 * sortAllProtectedChildren is called, directly or through sortedProtectedChildren. Life-cycle
 * calls go to the base class first and then to the protected children, while colour and opacity
 * are passed down after the node's own values are worked out.
 */
#include "engine/mirel2d/mirel/nodes/protected_node.h"

#include <algorithm>

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {

ProtectedNode* ProtectedNode::create() {
    auto* node = new ProtectedNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ProtectedNode::ProtectedNode() { setVisitFlags(getVisitFlags() | kVisitProtectedChildren); }

ProtectedNode::~ProtectedNode() {
    logWithLevel(20, "deallocing ProtectedNode: %p - tag: %i", static_cast<void*>(this), tag);
    // A child can outlive this node if something else retains it, so its parent pointer must not
    // be left dangling.
    for (Node* child : protectedChildren) {
        child->setParent(nullptr);
    }
}

void ProtectedNode::addProtectedChild(Node* child) {
    addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int32_t z) { addProtectedChild(child, z, child->getTag()); }

void ProtectedNode::addProtectedChild(Node* child, int32_t z, int32_t newTag) {
    if (!canAdopt(child)) {
        return;
    }
    if (protectedChildren.empty()) {
        protectedChildren.reserve(4);
    }
    reorderProtectedChildDirty = true;
    protectedChildren.pushBack(child);
    child->setLocalZOrder(z);
    child->setTag(newTag);
    finishAdoption(child);
}

Node* ProtectedNode::getProtectedChildByTag(int32_t wanted) const {
    for (Node* child : protectedChildren) {
        // With duplicate tags the first in list order wins, and sorting can change which that is.
        if (child != nullptr && child->getTag() == wanted) {
            return child;
        }
    }
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanupToo) {
    if (protectedChildren.empty() || !protectedChildren.contains(child)) {
        return;
    }
    // The extra reference keeps the child alive through eraseObject, until the final release here.
    child->retain();
    releaseChild(child, cleanupToo);
    protectedChildren.eraseObject(child);
    child->release();
}

void ProtectedNode::removeProtectedChildByTag(int32_t wanted, bool cleanupToo) {
    Node* child = getProtectedChildByTag(wanted);
    if (child == nullptr) {
        logWithLevel(0, "mirel2d: removeChildByTag(tag = %d): child not found!", wanted);
        return;
    }
    removeProtectedChild(child, cleanupToo);
}

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanupToo) {
    releaseAll(protectedChildren, cleanupToo);
}

void ProtectedNode::reorderProtectedChild(Node* child, int32_t z) {
    reorderProtectedChildDirty = true;
    child->setOrderOfArrival(nextOrderOfArrival());
    child->setLocalZOrder(z);
}

void ProtectedNode::sortAllProtectedChildren() {
    if (!reorderProtectedChildDirty) {
        return;
    }
    // std::sort may swap equal elements, so ties have to be settled inside comesBefore.
    std::sort(protectedChildren.begin(), protectedChildren.end(), comesBefore);
    reorderProtectedChildDirty = false;
}

void ProtectedNode::onEnter() {
    Node::onEnter();
    // The walk uses a copy of the list because a callback may add or remove protected children.
    forEachProtected([](Node* child) { child->onEnter(); });
}

void ProtectedNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    forEachProtected([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void ProtectedNode::onExit() {
    Node::onExit();
    forEachProtected([](Node* child) { child->onExit(); });
}

void ProtectedNode::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    forEachProtected([](Node* child) { child->onExitTransitionDidStart(); });
}

void ProtectedNode::cleanup() {
    Node::cleanup();
    forEachProtected([](Node* child) { child->cleanup(); });
}

void ProtectedNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The two opacities multiply as fractions of 255, rounded down: 200 under a parent at 128
    // gives 100.
    displayedOpacity = static_cast<uint8_t>(static_cast<float>(realOpacity) * parentOpacity / 255.0f);
    updateColor();
    if (cascadeOpacityEnabled) {
        for (Node* child : children) {
            child->updateDisplayedOpacity(displayedOpacity);
        }
    }
    // Protected children receive the opacity even when cascading to ordinary children is off.
    for (Node* child : protectedChildren) {
        child->updateDisplayedOpacity(displayedOpacity);
    }
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (Node* child : protectedChildren) {
        child->updateDisplayedColor(displayedColor);
    }
}

void ProtectedNode::disableCascadeOpacity() {
    Node::disableCascadeOpacity();
    for (Node* child : protectedChildren) {
        // 255 is the factor that leaves an opacity unscaled: 200 * 255 / 255 is 200.
        child->updateDisplayedOpacity(255);
    }
}

void ProtectedNode::disableCascadeColor() {
    Node::disableCascadeColor();
    for (Node* child : protectedChildren) {
        child->updateDisplayedColor(Color3B::WHITE);
    }
}

}  // namespace mirel2d
