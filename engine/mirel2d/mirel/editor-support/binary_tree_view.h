#pragma once

#include <rapidjson/rapidjson.h>

#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"

namespace mirelstudio {

// One node of a binary tree with its loader: members by position or by name, never past the
// node's children, and values as texts where an empty text counts as absent. A view of no node
// answers absent to everything.
class BinaryTreeView {
public:
    BinaryTreeView(const BinaryTreeLoader& tree, const BinaryTreeNode* node) : tree(&tree), node(node) {}

    bool exists() const { return node != nullptr; }
    int count() const { return node != nullptr ? tree->getChildNum(node) : 0; }
    BinaryTreeView child(int index) const;
    // The first child of that name.
    BinaryTreeView member(const char* name) const;
    const char* name() const { return node != nullptr ? tree->getName(node) : ""; }
    // Null when absent.
    const char* value() const;
    rapidjson::Type type() const { return node != nullptr ? tree->getType(node) : rapidjson::kNullType; }
    bool isObject() const { return type() == rapidjson::kObjectType; }

    const BinaryTreeLoader& loader() const { return *tree; }
    const BinaryTreeNode* raw() const { return node; }

private:
    const BinaryTreeLoader* tree;
    const BinaryTreeNode* node;
};

}  // namespace mirelstudio
