/*
 * Size and Rect are plain float values that the rest of the geometry code passes around by copy or
 * reference. Rect stores one corner and an extent and works out its other edges on each call, so
 * changing origin or size takes effect at once. Both types offer exact operators next to a
 * tolerant equals.
 */
#pragma once

#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

class Size {
public:
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float width, float height) : width(width), height(height) {}
    // Explicit, while the way back to Vec2 is implicit: a Size can stand in for a vector, but a
    // vector does not silently become a Size.
    explicit Size(const Vec2& point) : width(point.x), height(point.y) {}
    operator Vec2() const { return Vec2(width, height); }

    void setSize(float newWidth, float newHeight) {
        width = newWidth;
        height = newHeight;
    }
    // Both within float epsilon.
    bool equals(const Size& other) const;

    Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
    Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    // Exact, unlike equals: values that differ only by rounding count as different here.
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }

    static const Size ZERO;
};

// An origin and a size, kept as given: a negative width or height is not normalised.
class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    Rect(const Vec2& origin, const Size& size) : origin(origin), size(size) {}

    void setRect(float x, float y, float width, float height) { *this = Rect(x, y, width, height); }
    float getMinX() const { return origin.x; }
    // Holds for a negative width too: x = 10 and width -4 give 8.
    float getMidX() const { return origin.x + size.width * 0.5f; }
    // Lies below getMinX when the width is negative, so code that needs ordered edges must sort
    // them.
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const Rect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }
    // Edges included.
    bool containsPoint(const Vec2& point) const;
    // Rectangles that share only an edge intersect.
    bool intersectsRect(const Rect& rect) const;
    // Both normalised first.
    Rect unionWithRect(const Rect& rect) const;
    // Grows this rectangle in place to cover both, taking the edges as given: two copies with x =
    // 10 and width -4 keep width -4, where unionWithRect gives x = 6 and width 4.
    void merge(const Rect& rect);

    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator!=(const Rect& r) const { return !(*this == r); }

    static const Rect ZERO;
};

}  // namespace mirel2d
