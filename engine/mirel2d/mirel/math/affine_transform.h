#pragma once

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

class Mat4;

// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a, b, c, d;
    float tx, ty;

    static const AffineTransform IDENTITY;
};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
// Worked in double precision, stored as floats.
Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t);
// The bounding box of the four corners transformed.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t);
AffineTransform AffineTransformTranslate(const AffineTransform& t, float x, float y);
// The angle in radians.
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle);
// t1 applied first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// A zero determinant is the caller's to avoid.
AffineTransform AffineTransformInvert(const AffineTransform& t);
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);
// (m[0], m[1], m[4], m[5], m[12], m[13]) of a column-major matrix.
AffineTransform AffineTransformFromMat4(const Mat4& m);
Vec2 PointApplyTransform(const Vec2& point, const Mat4& m);
Rect RectApplyTransform(const Rect& rect, const Mat4& m);

}  // namespace mirel2d
