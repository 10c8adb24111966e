#pragma once

#include <cstdint>

#include "engine/world/sfx/typed_variable.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// A material component block of an effect description: the uniforms and macros it sets, as typed
// variables in document order.
class EffectComponent {
public:
    bool IsEmpty() const { return uniforms.empty() && macros.empty(); }
    uint32_t GetMemSize() const;

    TypedVariableList uniforms;
    TypedVariableList macros;
};

// Reads the node's component block of that name ("ShaderComponent" and its kin) from its "Uniforms"
// and "Macros"; a missing block reads as empty. False, logged, for a node of the old format (one
// with "VariableProps"), whose components stay empty.
bool ReadEffectComponent(utils::IXmlDoc& node, const char* childName, EffectComponent& component);

}  // namespace zubo::world
