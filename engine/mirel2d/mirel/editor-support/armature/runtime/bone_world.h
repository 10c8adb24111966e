/*
 * Builds a bone's pose relative to the armature in stages that share one info object. composeOwn
 * merges the tweened frame, the rest pose and the node's own transform, then folds in the parent's
 * scales and skews; placeInParent carries the resulting x and y into the parent's space;
 * composeWorld runs both and derives the linear part. The parent's info and linear part must be
 * final before its children are composed.
 */
#pragma once

#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/bone_transform_math.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"

namespace mirelstudio {

// Inline for both updates: the dense block's walk and the per-object one run it for every bone.
inline Bone::NodeTransform Bone::nodeTransform() const {
    constexpr double kDegreesToRadians = versions::kPi / 180;
    // The Y rotation enters negated: with no skews, 90 degrees on both axes gives turnX of about
    // 1.571 and turnY of about -1.571.
    return {position.x,
            position.y,
            scaleX,
            scaleY,
            static_cast<float>(skewX + rotationZX * kDegreesToRadians),
            static_cast<float>(skewY - rotationZY * kDegreesToRadians)};
}

template <typename Tweened, typename Rest, typename Info>
inline void Bone::composeOwn(const Tweened& tweened, float version, const Rest& rest, const NodeTransform& node,
                             const Info* parentInfo, Info& info) {
    // Summed in registers and stored once: the stores through the info would otherwise be
    // reloaded after every step.
    float x = tweened.x;
    float y = tweened.y;
    float sx = tweened.scaleX;
    float sy = tweened.scaleY;
    float kx = tweened.skewX;
    float ky = tweened.skewY;
    // From this version on the frame holds offsets from the rest pose; older frames are used
    // without it.
    if (version >= versions::kDurationToIndex) {
        x += rest.x;
        y += rest.y;
        kx += rest.skewX;
        ky += rest.skewY;
        sx += rest.scaleX;
        sy += rest.scaleY;
        // Both scales count from 1, so one is taken off the sum: a tweened 1.5 over a rest of 2
        // gives 2.5.
        sx -= 1;
        sy -= 1;
    }
    x += node.x;
    y += node.y;
    sx *= node.scaleX;
    sy *= node.scaleY;
    kx += node.turnX;
    ky += node.turnY;
    if (parentInfo != nullptr) {
        sx *= parentInfo->scaleX;
        sy *= parentInfo->scaleY;
        kx += parentInfo->skewX;
        ky += parentInfo->skewY;
    }
    info.x = x;
    info.y = y;
    info.scaleX = sx;
    info.scaleY = sy;
    info.skewX = kx;
    info.skewY = ky;
}

template <typename Info>
inline void Bone::placeInParent(const BoneTransformMath::Linear& parentLinear, const Info& parentInfo, Info& info) {
    const BoneTransformMath::Linear& m = parentLinear;
    // Both are read before info.x is overwritten, since the new y needs the old x. With a=0, b=1,
    // c=-1, d=0 and the parent at (10, 20), (3, 4) becomes (6, 23).
    const float x = info.x;
    const float y = info.y;
    info.x = m.a * x + m.c * y + parentInfo.x;
    info.y = m.b * x + m.d * y + parentInfo.y;
}

template <typename Tweened, typename Rest, typename Info>
inline BoneTransformMath::Linear Bone::composeWorld(const Tweened& tweened, float version, const Rest& rest,
                                                    const NodeTransform& node,
                                                    const BoneTransformMath::Linear& parentLinear,
                                                    const Info* parentInfo, Info& info) {
    composeOwn(tweened, version, rest, node, parentInfo, info);
    if (parentInfo != nullptr) {
        placeInParent(parentLinear, *parentInfo, info);
    }
    return BoneTransformMath::linearOf(info);
}

// composeWorld does not touch these fields, so a caller that needs them must run this too.
template <typename Tweened, typename Info>
inline void Bone::copyExtras(const Tweened& tweened, Info& info) {
    info.zOrder = tweened.zOrder;
    info.extraTurns = tweened.extraTurns;
    info.hasColor = tweened.hasColor;
    info.a = tweened.a;
    info.r = tweened.r;
    info.g = tweened.g;
    info.b = tweened.b;
}

}  // namespace mirelstudio
