/*
 * Applies, combines and inverts 2D affine transforms, and carries points and rectangles through
 * them or through a Mat4. The functions keep no state and return new values. Both rectangle
 * versions share one path: the four corners go through the matching point function and a box is
 * put around the results.
 */
#include "engine/mirel2d/mirel/math/affine_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/math/mat4.h"

namespace mirel2d {
namespace {

// The axis-aligned box spanning four points.
Rect BoundingBox(const Vec2 (&corners)[4]) {
    // Starting from a corner and not from zero keeps the origin out of a box that lies away from
    // it.
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The result is upright again and so can be larger than the shape: a unit square turned by 45
// degrees gives a box about 1.414 wide.
template <class Apply>
Rect TransformCorners(const Rect& rect, Apply apply) {
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMinY();
    const float top = rect.getMaxY();
    const Vec2 corners[4] = {apply(Vec2(left, top)), apply(Vec2(right, top)), apply(Vec2(left, bottom)),
                             apply(Vec2(right, bottom))};
    return BoundingBox(corners);
}

}  // namespace

const AffineTransform AffineTransform::IDENTITY = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return {a, b, c, d, tx, ty};
}

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t) {
    const double x = point.x;
    const double y = point.y;
    return Vec2(static_cast<float>(t.a * x + t.c * y + t.tx), static_cast<float>(t.b * x + t.d * y + t.ty));
}

// Leaves out tx and ty, since a size has no position. The result can be negative: with a = -1 and
// c = 0 a width of 10 becomes -10.
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t) {
    return Size(t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height);
}

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t) {
    return TransformCorners(rect, [&](const Vec2& p) { return PointApplyAffineTransform(p, t); });
}

// The shift happens before t, along t's own axes: with a scale of 2, moving by x = 3 adds 6 to tx.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float x, float y) {
    return {t.a, t.b, t.c, t.d, t.tx + t.a * x + t.c * y, t.ty + t.b * x + t.d * y};
}

// The turn also comes before t, about its local origin, so tx and ty stay. The identity turned by
// pi/2 takes (1, 0) to about (0, 1).
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    const float sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
    return {t.a * cosine + t.c * sine,
            t.b * cosine + t.d * sine,
            t.c * cosine - t.a * sine,
            t.d * cosine - t.b * sine,
            t.tx,
            t.ty};
}

// Order matters: a move by 5 followed by a scale of 2 gives tx = 10, the other way round 5.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,           t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// The new offset is the old one sent back through the inverse: scale 2 with tx = 6 gives k = 0.25,
// scale 0.5 and tx = -3.
AffineTransform AffineTransformInvert(const AffineTransform& t) {
    const float k = 1.0f / (t.a * t.d - t.b * t.c);
    return {t.d * k, -t.b * k, -t.c * k, t.a * k, (t.c * t.ty - t.d * t.tx) * k, (t.b * t.tx - t.a * t.ty) * k};
}

// Exact comparison without a tolerance, so transforms that differ by rounding are unequal.
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

AffineTransform AffineTransformFromMat4(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }

// The point is taken at z = 0, and the z that comes out is dropped.
Vec2 PointApplyTransform(const Vec2& point, const Mat4& m) {
    Vec3 transformed(point.x, point.y, 0.0f);
    m.transformPoint(&transformed);
    return Vec2(transformed.x, transformed.y);
}

Rect RectApplyTransform(const Rect& rect, const Mat4& m) {
    return TransformCorners(rect, [&](const Vec2& p) { return PointApplyTransform(p, m); });
}

}  // namespace mirel2d
