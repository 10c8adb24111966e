#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"

namespace zubo::world {

class ISpaceNode;

// The bone queries of a skinned model, as effects that emit along its bones ask them. Main thread.
class ISkeletalBones {
public:
    static constexpr int32_t kWorldSpace = 1;

    virtual uint16_t GetBoneCount() = 0;
    virtual uint16_t GetRootBoneCount() = 0;
    // The index-th bone without a parent.
    virtual int16_t GetRootBone(int32_t index) = 0;
    // Negative for a bone without a parent.
    virtual int16_t GetParentBone(int16_t bone) = 0;
    // The bone's matrix in the space; false when the model has no such bone.
    virtual bool GetBoneMatrix(int16_t bone, Matrix& out, int32_t space) = 0;
    // Null while the model is in no scene.
    virtual ISpaceNode* GetSpaceNode() const = 0;

protected:
    ~ISkeletalBones() = default;
};

}  // namespace zubo::world
