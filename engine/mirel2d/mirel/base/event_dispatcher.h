#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class Node;

// Delivers events to listeners registered per node. For now it keeps what nodes ask of it, in
// order, so that the node-facing calls can be followed until listeners exist.
class EventDispatcher : public Ref {
public:
    enum class NodeRequest : uint8_t { kSetDirty, kRemoveListeners, kPauseListeners, kResumeListeners };
    struct Request {
        NodeRequest request;
        const Node* node;
        bool operator==(const Request& other) const { return request == other.request && node == other.node; }
    };

    size_t GetMemSize() const override { return sizeof(EventDispatcher); }

    // The node's listeners need sorting again.
    void setDirtyForNode(Node* node);
    // Not recursive: the node's own listeners only.
    void removeEventListenersForTarget(Node* node);
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // The most recent requests only, so that a long run does not grow the record without end.
    static constexpr size_t kKeptRequests = 1024;
    const std::vector<Request>& getRequests() const { return requests; }
    void clearRequests() { requests.clear(); }

private:
    void note(NodeRequest request, const Node* node);

    std::vector<Request> requests;
};

}  // namespace mirel2d
