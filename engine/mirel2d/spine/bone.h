#pragma once

#include "engine/mirel2d/spine/bone_data.h"

namespace spine {

class Skeleton;

// A posed bone: the local pose animations write and the world transform computed from it,
// x' = a x + b y + worldX, y' = c x + d y + worldY.
class Bone : public BoneLocal {
public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent) : data(data), skeleton(skeleton), parent(parent) {
        setToSetupPose();
    }

    const BoneData& getData() const { return data; }
    Bone* getParent() const { return parent; }
    void setToSetupPose();
    // The parent's world transform is current (bones update in their order).
    void updateWorldTransform();

    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;

private:
    const BoneData& data;
    Skeleton& skeleton;
    Bone* parent;
};

}  // namespace spine
