/*
 * Splits bone matrices into rotation, translation and uniform scale for a skinned draw.
 */
#include "engine/world/model_objects/bone_data.h"

#include <cmath>

#include "engine/math3d/quaternion.h"

namespace zubo::world {

void FillBoneData(const uint8_t* bones, uint32_t count, const Matrix* matrices, uint32_t boneCount, BoneData* out) {
    for (uint32_t k = 0; k < count; ++k) {
        // A skipped bone still uses up its place k, so later entries do not shift.
        if (bones[k] >= boneCount)
            continue;
        const Matrix& m = matrices[bones[k]];
        // Only the first row is measured: (0, 2, 0) gives 2, and all three rows are then halved.
        const float scale = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]);
        Matrix rotation = m;
        for (int r = 0; r < 3; ++r) {
            // A zero scale yields zeros instead of dividing by zero.
            for (int c = 0; c < 3; ++c)
                rotation.m[r][c] = scale != 0.0f ? m.m[r][c] / scale : 0.0f;
        }
        const Quaternion q = Quaternion::FromRotationMatrix(rotation);
        BoneData& bone = out[k];
        bone.rotation[0] = q.x;
        bone.rotation[1] = q.y;
        bone.rotation[2] = q.z;
        bone.rotation[3] = q.w;
        bone.translation[0] = m.m[3][0];
        bone.translation[1] = m.m[3][1];
        bone.translation[2] = m.m[3][2];
        bone.scale = scale;
    }
}

}  // namespace zubo::world
