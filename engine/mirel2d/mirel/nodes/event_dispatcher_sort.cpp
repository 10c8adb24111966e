/*
 * Puts the listeners of one ID into calling order just before they are called, and only when a
 * dirty flag says the order may be stale. sortEventListeners is the entry: it consumes the flags
 * and hands each list to its own sort. Fixed priorities sort by number, while node-bound listeners
 * sort by an index that a walk of the running scene writes into nodeListeners. That walk passes
 * its nodes through the shared globalZNodes scratch, which is emptied before the sort ends.
 */
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/node.h"

// The listener orders, computed lazily per listener ID at dispatch time.
namespace mirel2d {

// A plain less-than would make NaN equivalent to every number, which breaks the strict weak
// ordering that std::stable_sort requires. Here (1, NaN) is true, while (NaN, 1) and (NaN, NaN)
// are false.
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
        Node* root = Director::getInstance()->getRunningNode();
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
    // Priorities -5, -1 and 2 give 2; when none reaches 0, the count is the size of the list.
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
    // The walk reaches only nodes under the root, so old indices must go first: a node outside the
    // running scene then stays at 0, behind every visited node.
    for (auto& [node, entry] : nodeListeners) {
        entry.priority = 0;
    }
    visitTarget(root);
    // Equal global Z keeps the visiting order.
    std::stable_sort(globalZNodes.begin(), globalZNodes.end(),
                     [](const auto& left, const auto& right) { return GlobalZLess()(left.first, right.first); });
    for (const auto& [globalZ, entry] : globalZNodes) {
        // Counting starts at 1 because 0 means not visited. Nodes visited as A, B, C with global Z
        // 0, 1, 0 get A 1, C 2, B 3, so listeners are called in the order B, C, A.
        entry->priority = ++nodePriorityIndex;
    }
    globalZNodes.clear();
    // Each listener's priority is looked up once, not at every comparison.
    std::vector<std::pair<int32_t, EventListener*>> ranked;
    ranked.reserve(sceneGraph.size());
    for (EventListener* listener : sceneGraph) {
        auto found = nodeListeners.find(listener->node);
        ranked.emplace_back(found == nodeListeners.end() ? 0 : found->second.priority, listener);
    }
    // The node drawn last hears first.
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& left, const auto& right) { return left.first > right.first; });
    for (size_t i = 0; i < ranked.size(); ++i) {
        sceneGraph[i] = ranked[i].second;
    }
}

// Lists the nodes that have listeners in drawing order: children below Z 0, the node, the other
// children.
void EventDispatcher::visitTarget(Node* node) {
    // The first loop stops at the first child that is not below 0, so the children must be in
    // order by then.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t index = 0;
    for (; index < children.size(); ++index) {
        Node* child = children.at(index);
        if (child == nullptr || child->getLocalZOrder() >= 0) {
            break;
        }
        visitTarget(child);
    }
    if (auto found = nodeListeners.find(node); found != nodeListeners.end()) {
        globalZNodes.emplace_back(node->getGlobalZOrder(), &found->second);
    }
    for (; index < children.size(); ++index) {
        if (Node* child = children.at(index); child != nullptr) {
            visitTarget(child);
        }
    }
}

}  // namespace mirel2d
