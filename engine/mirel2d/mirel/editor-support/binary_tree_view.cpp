/*
 * Wraps loader nodes so that lookups can be chained without null tests: a failed step yields a
 * view of no node, whose own lookups fail in the same way.
 */
#include "engine/mirel2d/mirel/editor-support/binary_tree_view.h"

#include <cstring>

namespace mirelstudio {

BinaryTreeView BinaryTreeView::child(int index) const {
    return {*tree, index >= 0 && index < count() ? tree->getChildArray(node) + index : nullptr};
}

BinaryTreeView BinaryTreeView::member(const char* key) const {
    for (int i = 0; i < count(); ++i) {
        const BinaryTreeView candidate = child(i);
        if (std::strcmp(candidate.name(), key) == 0) {
            return candidate;
        }
    }
    return {*tree, nullptr};
}

const char* BinaryTreeView::value() const {
    if (node == nullptr) {
        return nullptr;
    }
    // The loader's "" for a null node also becomes a null pointer here.
    const char* text = tree->getValue(node);
    return text[0] != '\0' ? text : nullptr;
}

}  // namespace mirelstudio
