#pragma once

#include <vector>

#include "engine/world/space/i_space_node.h"

namespace zubo::world {

// Every node under the root, the root first, children in their order before the next sibling.
template <class Visit>
void WalkNodes(ISpaceNode* root, Visit&& visit) {
    std::vector<ISpaceNode*> pending{root};
    while (!pending.empty()) {
        ISpaceNode* node = pending.back();
        pending.pop_back();
        for (int32_t i = node->GetChildCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
        visit(node);
    }
}

}  // namespace zubo::world
