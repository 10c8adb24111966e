#pragma once

#include <rapidjson/document.h>

namespace mirelstudio {

class BinaryTreeLoader;
struct BinaryTreeNode;

// What a scene component reads itself from: its JSON dictionary, or else the binary tree loader
// and the component's node.
struct ComponentRecord {
    const rapidjson::Value* json = nullptr;
    const BinaryTreeLoader* loader = nullptr;
    const BinaryTreeNode* node = nullptr;
};

}  // namespace mirelstudio
