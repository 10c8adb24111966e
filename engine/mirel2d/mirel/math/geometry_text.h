#pragma once

#include <string_view>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

// "{x,y}": the text between the first "{" and the first "}" splits at "," into exactly two
// non-empty numbers (utils::atof), with no further brace. Anything else gives the zero value.
Vec2 pointFromText(std::string_view text);
Size sizeFromText(std::string_view text);
// "{{x,y},{w,h}}".
Rect rectFromText(std::string_view text);

}  // namespace mirel2d
