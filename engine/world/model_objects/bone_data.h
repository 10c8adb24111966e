#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"

namespace zubo::world {

// What a GPU-skinned draw reads per bone: 32 bytes, two 16-byte constants.
struct BoneData {
    float rotation[4];
    float translation[3];
    float scale;
};
static_assert(sizeof(BoneData) == 32);

// Entry k of the sub-mesh's bone list, below count, from the matrix of its bone: the uniform scale is
// the length of the first row, the rotation the upper 3 x 3 over it, the translation the fourth row.
// Entries naming a bone at or past boneCount are left as they were.
void FillBoneData(const uint8_t* bones, uint32_t count, const Matrix* matrices, uint32_t boneCount, BoneData* out);

}  // namespace zubo::world
