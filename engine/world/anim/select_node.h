#pragma once

#include <string>

#include "engine/world/anim/blend_node.h"

namespace zubo::world {

// A blend node that gives full weight to the child its select or random handler chooses.
class SelectNode final : public BlendNode {
public:
    explicit SelectNode(Animator* owner);
    std::string GetTypeName() const override { return "[Select]"; }
    // Sets the handler's integer parameter to the first child of that name with a position;
    // nothing without an integer parameter or such a child.
    void SelectChildByName(const std::string& name);
};

PyTypeObject* SelectNodeType();

}  // namespace zubo::world
