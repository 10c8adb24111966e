#pragma once

#include <string>

#include "engine/world/space/i_space_node.h"

namespace zubo::world {

// A node identifier from its text: four 32-bit hexadecimal words "%08X-%08X-%08X-%08X", or the same 32
// digits in the usual 8-4-4-4-12 grouping. False, and nothing written, for any other text.
bool ParseNodeIdentifier(const std::string& text, ISpaceNode::Identifier* out);

}  // namespace zubo::world
