#pragma once

#include <cstdint>
#include <optional>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/extension/control.h"

namespace mirel2d {
class Node;
}

namespace mirelbuilder {

// The handlers several loaders share: "opacity", "color" and "blendFunc" set on the node, any
// other name logged.
void handleOpacity(mirel2d::Node* node, const char* name, uint8_t value);
void handleColour(mirel2d::Node* node, const char* name, const mirel2d::Color3B& value);
void handleBlendFunc(mirel2d::Node* node, const char* name, const mirel2d::BlendFunc& value);

// The control state a name of the form prefix + "|1", "|2" or "|3" selects (normal, highlighted,
// disabled); none for any other name.
std::optional<mirel2d::extension::Control::State> stateOfName(const char* name, const char* prefix);

}  // namespace mirelbuilder
