#pragma once

#include <string>

namespace mirelstudio {

class BinaryTreeView;

// The node as JSON text: objects by member name, numbers from their texts (an integral text as
// an integer), an absent value as null. Written without recursion, however deep the tree.
std::string binaryTreeToJsonText(const BinaryTreeView& node);

}  // namespace mirelstudio
