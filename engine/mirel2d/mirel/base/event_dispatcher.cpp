/*
 * Records each node request as a kind and a node pointer in one bounded list. The four public
 * calls differ only in the kind they pass to note.
 */
#include "engine/mirel2d/mirel/base/event_dispatcher.h"

namespace mirel2d {

void EventDispatcher::note(NodeRequest request, const Node* node) {
    // At 1024 entries the oldest 512 go, so trimming happens once per 512 additions rather than on
    // each one.
    if (requests.size() >= kKeptRequests) {
        requests.erase(requests.begin(), requests.begin() + kKeptRequests / 2);
    }
    // The node is not retained, so a recorded pointer may outlive it; use it for identity only.
    requests.push_back({request, node});
}

void EventDispatcher::setDirtyForNode(Node* node) { note(NodeRequest::kSetDirty, node); }

void EventDispatcher::removeEventListenersForTarget(Node* node) { note(NodeRequest::kRemoveListeners, node); }

void EventDispatcher::pauseEventListenersForTarget(Node* node) { note(NodeRequest::kPauseListeners, node); }

void EventDispatcher::resumeEventListenersForTarget(Node* node) { note(NodeRequest::kResumeListeners, node); }

}  // namespace mirel2d
