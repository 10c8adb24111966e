#pragma once

#include <cmath>

#include "engine/mirel2d/mirel/math/affine_transform.h"
#include "engine/mirel2d/mirel/math/mat4.h"

namespace mirelstudio {

class BaseData;

// Conversions between the (x, y, skew, scale) form of armature transforms and matrices; skews in
// radians, skewX = -skewY being a pure rotation.
class BoneTransformMath {
public:
    struct Linear {
        float a, b, c, d;
    };
    // Inline: every bone's update computes it from values it holds in registers. One sincosf per
    // angle: glibc's sincosf gives the bits of its sinf and cosf.
    static Linear linearPart(float scaleX, float scaleY, float skewX, float skewY) {
        float sineX = 0;
        float cosineX = 0;
        ::sincosf(skewX, &sineX, &cosineX);
        if (skewX == -skewY) {
            return {scaleX * cosineX, -scaleX * sineX, scaleY * sineX, scaleY * cosineX};
        }
        float sineY = 0;
        float cosineY = 0;
        ::sincosf(skewY, &sineY, &cosineY);
        return {scaleX * cosineY, scaleX * sineY, scaleY * sineX, scaleY * cosineX};
    }
    // The linear part of any pose's scales and skews (a BaseData, or a copy of its fields).
    template <typename Pose>
    static Linear linearOf(const Pose& pose) {
        return linearPart(pose.scaleX, pose.scaleY, pose.skewX, pose.skewY);
    }
    static void toMatrix(const Linear& l, float x, float y, mirel2d::Mat4& out) {
        // Every entry written once, in place of the identity copied in and six entries overwritten.
        float* m = out.m;
        m[0] = l.a;
        m[1] = l.b;
        m[2] = 0;
        m[3] = 0;
        m[4] = l.c;
        m[5] = l.d;
        m[6] = 0;
        m[7] = 0;
        m[8] = 0;
        m[9] = 0;
        m[10] = 1;
        m[11] = 0;
        m[12] = x;
        m[13] = y;
        m[14] = 0;
        m[15] = 1;
    }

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
