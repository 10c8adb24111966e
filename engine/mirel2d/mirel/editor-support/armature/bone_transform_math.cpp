/*
 * Converts between the position, skew and scale form and matrices in both directions, and does
 * per-field arithmetic on that form. Both reverse conversions go through fromParts, which undoes
 * linearPart; toParentSpace goes to matrices, combines them and comes back.
 */
#include "engine/mirel2d/mirel/editor-support/armature/bone_transform_math.h"

#include <cmath>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"

namespace mirelstudio {
namespace {

constexpr double kHalfPi = 1.57079632679489661923;

void fromParts(float a, float b, float c, float d, float tx, float ty, BaseData& out) {
    // (0, 1) goes to (c, d) and (1, 0) to (a, b), the translation left out.
    out.skewX = static_cast<float>(-(std::atan2(d, c) - kHalfPi));
    // linearPart makes a and b from scaleX times the cosine and sine of skewY, so atan2 recovers
    // the angle, within -pi to pi.
    out.skewY = std::atan2(b, a);
    // Lengths are never negative, so a mirrored pose returns in another form: scaleX -1 with no
    // skew gives a = -1, b = 0, hence scaleX 1 and skewY pi.
    out.scaleX = std::sqrt(a * a + b * b);
    out.scaleY = std::sqrt(c * c + d * d);
    out.x = tx;
    out.y = ty;
}

}  // namespace

void BoneTransformMath::toAffine(const BaseData& node, mirel2d::AffineTransform& out) {
    const Linear l = linearOf(node);
    out = mirel2d::AffineTransformMake(l.a, l.b, l.c, l.d, node.x, node.y);
}

void BoneTransformMath::toMatrix(const BaseData& node, mirel2d::Mat4& out) {
    toMatrix(linearOf(node), node.x, node.y, out);
}

void BoneTransformMath::fromAffine(const mirel2d::AffineTransform& t, BaseData& out) {
    fromParts(t.a, t.b, t.c, t.d, t.tx, t.ty, out);
}

void BoneTransformMath::fromMatrix(const mirel2d::Mat4& t, BaseData& out) {
    fromParts(t.m[0], t.m[1], t.m[4], t.m[5], t.m[12], t.m[13], out);
}

// Adds field by field, scales included (1 and 1 give 2); this is not a composition of transforms.
void BoneTransformMath::addTransform(BaseData& target, const BaseData& source) {
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void BoneTransformMath::subtractTransform(BaseData& target, const BaseData& source) {
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

void BoneTransformMath::toParentSpace(BaseData& node, const BaseData& parent) {
    mirel2d::AffineTransform own;
    mirel2d::AffineTransform parentTransform;
    toAffine(node, own);
    toAffine(parent, parentTransform);
    // Applies the node's own transform, then the parent's inverse: with an unrotated, unscaled
    // parent at x 10, a node at x 15 ends at x 5. Order and colour fields are not touched.
    fromAffine(mirel2d::AffineTransformConcat(own, mirel2d::AffineTransformInvert(parentTransform)), node);
}

}  // namespace mirelstudio
