#include "engine/utils/perf_call_tree.h"

#include <algorithm>

namespace zubo::utils {

PerfCallTree::PerfCallTree() { Clear(); }

void PerfCallTree::Clear() {
    used = 0;
    root = NewNode();
    current = root;
}

PerfCallTree::Node* PerfCallTree::Enter(PerfTimer* timer) {
    auto& children = current->children;
    auto at = std::lower_bound(children.begin(), children.end(), timer,
                               [](const std::pair<PerfTimer*, Node*>& child, PerfTimer* key) {
                                   return std::less<PerfTimer*>()(child.first, key);
                               });
    if (at == children.end() || at->first != timer) {
        Node* node = NewNode();
        node->timer = timer;
        node->parent = current;
        at = children.insert(at, {timer, node});
    }
    current = at->second;
    return current;
}

PerfCallTree::Node* PerfCallTree::Leave() {
    if (current->parent == nullptr) {
        return nullptr;
    }
    current = current->parent;
    return current;
}

PerfCallTree::Node* PerfCallTree::NewNode() {
    if (used == capacity) {
        const size_t size = capacity == 0 ? kInitialNodes : capacity;
        blocks.push_back(std::make_unique<Node[]>(size));
        blockSizes.push_back(size);
        capacity += size;
    }
    size_t index = used++;
    size_t block = 0;
    while (index >= blockSizes[block]) {
        index -= blockSizes[block];
        ++block;
    }
    Node* node = &blocks[block][index];
    node->timer = nullptr;
    node->time = 0.0;
    node->childTime = 0.0;
    node->parent = nullptr;
    node->children.clear();
    return node;
}

}  // namespace zubo::utils
