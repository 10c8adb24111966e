/*
 * Compares, tests and joins sizes and rectangles. Edges come from the Rect getters, so a negative
 * extent puts the maximum below the minimum; unionWithRect puts such edges in order first, while
 * the other methods use them as they come.
 */
#include "engine/mirel2d/mirel/math/geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/math/math_constants.h"

namespace mirel2d {
namespace {

// Left, right, bottom and top with a negative extent's edges swapped.
struct Edges {
    float left;
    float right;
    float bottom;
    float top;
};

// With x = 10 and width -4 the getters give 10 and 6, which become left 6 and right 10.
Edges Normalised(const Rect& rect) {
    return {std::min(rect.getMinX(), rect.getMaxX()), std::max(rect.getMinX(), rect.getMaxX()),
            std::min(rect.getMinY(), rect.getMaxY()), std::max(rect.getMinY(), rect.getMaxY())};
}

}  // namespace

const Size Size::ZERO(0.0f, 0.0f);
const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

bool Size::equals(const Size& other) const {
    return std::fabs(width - other.width) < kFloatEpsilon && std::fabs(height - other.height) < kFloatEpsilon;
}

// With a negative extent no point can pass both of that axis's tests.
bool Rect::containsPoint(const Vec2& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

// True unless one rectangle lies wholly beyond the other on some axis.
bool Rect::intersectsRect(const Rect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

Rect Rect::unionWithRect(const Rect& rect) const {
    const Edges a = Normalised(*this);
    const Edges b = Normalised(rect);
    const float left = std::min(a.left, b.left);
    const float bottom = std::min(a.bottom, b.bottom);
    return Rect(left, bottom, std::max(a.right, b.right) - left, std::max(a.top, b.top) - bottom);
}

// A zero-sized rectangle still counts as a point: merging Rect::ZERO stretches the result to the
// origin.
void Rect::merge(const Rect& rect) {
    const float minX = std::min(getMinX(), rect.getMinX());
    const float minY = std::min(getMinY(), rect.getMinY());
    const float maxX = std::max(getMaxX(), rect.getMaxX());
    const float maxY = std::max(getMaxY(), rect.getMaxY());
    setRect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace mirel2d
