#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/node.h"

// The listener orders, computed lazily per listener ID at dispatch time.
namespace mirel2d {

bool EventDispatcher::GlobalZLess::operator()(float left, float right) const {
    if (std::isnan(left)) {
        return false;
    }
    return std::isnan(right) || left < right;
}

void EventDispatcher::sortEventListeners(const EventListener::ListenerID& id) {
    auto flags = dirtyFlags.find(id);
    if (flags == dirtyFlags.end() || flags->second == kNone) {
        return;
    }
    const uint32_t dirty = flags->second;
    flags->second = kNone;
    ListenerVector* listeners = findListeners(id);
    if ((dirty & kFixedPriority) != 0 && listeners != nullptr) {
        sortFixedPriority(*listeners);
    }
    if ((dirty & kSceneGraphPriority) != 0) {
        Node* root = Director::getInstance()->getRunningScene();
        if (root == nullptr) {
            // Sorted at a later dispatch, once a scene runs.
            flags->second = kSceneGraphPriority;
        } else if (listeners != nullptr) {
            sortSceneGraphPriority(*listeners, root);
        }
    }
}

void EventDispatcher::sortFixedPriority(ListenerVector& listeners) {
    Listeners& fixed = listeners.fixedListeners;
    std::sort(fixed.begin(), fixed.end(), [](const EventListener* left, const EventListener* right) {
        return left->fixedPriority < right->fixedPriority;
    });
    listeners.negativeCount =
        static_cast<size_t>(std::find_if(fixed.begin(), fixed.end(),
                                         [](const EventListener* listener) { return listener->fixedPriority >= 0; }) -
                            fixed.begin());
}

void EventDispatcher::sortSceneGraphPriority(ListenerVector& listeners, Node* root) {
    Listeners& sceneGraph = listeners.sceneGraphListeners;
    if (sceneGraph.empty()) {
        return;
    }
    nodePriorityIndex = 0;
    nodePriority.clear();
    visitTarget(root, true);
    const auto priorityOf = [this](Node* node) {
        auto found = nodePriority.find(node);
        return found == nodePriority.end() ? 0 : found->second;
    };
    // The node drawn last hears first.
    std::sort(sceneGraph.begin(), sceneGraph.end(), [&](const EventListener* left, const EventListener* right) {
        return priorityOf(left->node) > priorityOf(right->node);
    });
}

// Numbers the nodes that have listeners in drawing order: children below Z 0, the node, the other
// children; global Z decides before the tree does.
void EventDispatcher::visitTarget(Node* node, bool isRoot) {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t index = 0;
    for (; index < children.size(); ++index) {
        Node* child = children.at(index);
        if (child == nullptr || child->getLocalZOrder() >= 0) {
            break;
        }
        visitTarget(child, false);
    }
    if (nodeListeners.count(node) != 0) {
        globalZNodes[node->getGlobalZOrder()].push_back(node);
    }
    for (; index < children.size(); ++index) {
        if (Node* child = children.at(index); child != nullptr) {
            visitTarget(child, false);
        }
    }
    if (!isRoot) {
        return;
    }
    for (const auto& [globalZ, nodes] : globalZNodes) {
        for (Node* ordered : nodes) {
            nodePriority[ordered] = ++nodePriorityIndex;
        }
    }
    globalZNodes.clear();
}

}  // namespace mirel2d
