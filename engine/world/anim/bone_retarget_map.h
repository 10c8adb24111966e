#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// A bone of a skeleton as retargeting reads it: its name and its bind placement relative to its
// parent.
struct RetargetBone {
    std::string name;
    Vector3 bindTranslation;
    Quaternion bindRotation;
};

// How a target bone follows its source partner: its length against the source's, the rotation from
// the source's bind rotation to its own and the offset left after the scaled source translation.
struct RetargetRecord {
    uint16_t targetBone = 0;
    uint16_t sourceBone = 0;
    float lengthRatio = 1.0f;
    Quaternion rotation;
    Vector3 offset;
    RetargetBone targetBind;
    RetargetBone sourceBind;
};

// Pairs the bones of two skeletons by name, so that animation made for the source drives the target.
class BoneRetargetMap {
public:
    using Map = std::map<uint16_t, RetargetRecord>;

    // Every target bone whose lower-case name begins with "bip" and does not contain "bone" is
    // paired with the source bone of the same name (compared without case); bones without a
    // partner are left out.
    static void Build(const std::vector<RetargetBone>& source, const std::vector<RetargetBone>& target, Map& out);
};

}  // namespace zubo::world
