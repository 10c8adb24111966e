#pragma once

#include <optional>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirelbuilder {

// The forms keyframes and base values take, read without trusting them: a value of another form
// gives nothing.
std::optional<mirel2d::Vec2> pairOf(const mirel2d::Value& value);
// The third element of a (x, y, type) base value; 0 when there is none.
int32_t typeOf(const mirel2d::Value& value);
std::optional<mirel2d::Color3B> colourOf(const mirel2d::Value& value);
mirel2d::Value colourValue(const mirel2d::Color3B& colour);

}  // namespace mirelbuilder
