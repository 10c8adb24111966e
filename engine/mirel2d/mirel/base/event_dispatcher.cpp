#include "engine/mirel2d/mirel/base/event_dispatcher.h"

namespace mirel2d {

void EventDispatcher::setDirtyForNode(Node* node) { requests.push_back({NodeRequest::kSetDirty, node}); }

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    requests.push_back({NodeRequest::kRemoveListeners, node});
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    requests.push_back({NodeRequest::kPauseListeners, node});
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    requests.push_back({NodeRequest::kResumeListeners, node});
}

}  // namespace mirel2d
