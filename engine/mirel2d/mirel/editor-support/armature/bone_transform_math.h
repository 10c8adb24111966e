#pragma once

#include "engine/mirel2d/mirel/math/affine_transform.h"
#include "engine/mirel2d/mirel/math/mat4.h"

namespace mirelstudio {

class BaseData;

// Conversions between the (x, y, skew, scale) form of armature transforms and matrices; skews in
// radians, skewX = -skewY being a pure rotation.
class BoneTransformMath {
public:
    static void toAffine(const BaseData& node, mirel2d::AffineTransform& out);
    // Starts from identity: a, b, c, d in elements 0, 1, 4, 5 and x, y in 12, 13.
    static void toMatrix(const BaseData& node, mirel2d::Mat4& out);
    static void fromAffine(const mirel2d::AffineTransform& transform, BaseData& out);
    static void fromMatrix(const mirel2d::Mat4& transform, BaseData& out);

    static void addTransform(BaseData& target, const BaseData& source);
    static void subtractTransform(BaseData& target, const BaseData& source);

    // Rewrites a transform given in armature space as one relative to the parent's.
    static void toParentSpace(BaseData& node, const BaseData& parent);
};

}  // namespace mirelstudio
