#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zubo::utils {

class PerfTimer;

// One frame's tree of nested timers. Nodes come from blocks that are kept from frame to frame
// (each new block as large as all before it), and each node's children stay in a vector whose
// room is kept, so a steady frame allocates nothing.
class PerfCallTree {
public:
    struct Node {
        PerfTimer* timer = nullptr;
        double time = 0.0;
        double childTime = 0.0;
        Node* parent = nullptr;
        // ordered by the timers' addresses
        std::vector<std::pair<PerfTimer*, Node*>> children;
    };

    static constexpr size_t kInitialNodes = 100;

    PerfCallTree();

    // Back to a lone root, current at the root.
    void Clear();
    // Descends to the timer's node under the current one, making it when missing.
    Node* Enter(PerfTimer* timer);
    // Back to the parent of the current node; null (and nothing changes) at the root.
    Node* Leave();

    Node* Root() { return root; }
    Node* Current() { return current; }
    size_t Capacity() const { return capacity; }

private:
    Node* NewNode();

    std::vector<std::unique_ptr<Node[]>> blocks;
    std::vector<size_t> blockSizes;
    size_t capacity = 0;
    size_t used = 0;
    Node* root = nullptr;
    Node* current = nullptr;
};

}  // namespace zubo::utils
