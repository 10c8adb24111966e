#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d {
class Node;
}

namespace mirelbuilder {

// How a document's positions, sizes and scales are measured (their codes in the file).
enum class PositionType : int32_t {
    RELATIVE_BOTTOM_LEFT = 0,
    RELATIVE_TOP_LEFT,
    RELATIVE_TOP_RIGHT,
    RELATIVE_BOTTOM_RIGHT,
    PERCENT,
    MULTIPLY_RESOLUTION,
};

enum class SizeType : int32_t {
    ABSOLUTE = 0,
    PERCENT,
    RELATIVE_CONTAINER,
    HORIZONTAL_PERCENT,
    VERTICAL_PERCENT,
    MULTIPLY_RESOLUTION,
};

enum class ScaleType : int32_t {
    ABSOLUTE = 0,
    MULTIPLY_RESOLUTION,
};

// The point a document's (x, y) of a position type stands for inside a container; an unknown type
// gives (0, 0).
mirel2d::Vec2 getAbsolutePosition(const mirel2d::Vec2& point, int32_t type, const mirel2d::Size& container,
                                  const char* propertyName);
// The size a document's (w, h) of a size type stands for; an unknown type logs and keeps (w, h).
mirel2d::Size getAbsoluteSize(const mirel2d::Size& size, int32_t type, const mirel2d::Size& container);
// Sets the node's scales, times the resolution scale for scale type 1.
void setRelativeScale(mirel2d::Node* node, float scaleX, float scaleY, int32_t type, const char* propertyName);

}  // namespace mirelbuilder
