/*
 * Checks FillBoneData against Eigen. Random affine transforms are built in Eigen and copied into
 * row-vector matrices; FillBoneData turns a list of bone indices over those matrices into records,
 * and each record is compared with the rotation, translation and scale Eigen gives for the same
 * bone. Records the call has to leave alone are compared byte for byte with a fill pattern.
 */
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cstring>
#include <random>
#include <vector>

#include "engine/world/model_objects/bone_data.h"

namespace zubo::world {
namespace {

// Random rotations, uniform scales and translations as row-vector matrices, and what Eigen makes of them.
struct Bones {
    explicit Bones(uint32_t count) {
        std::mt19937 random(29);
        std::uniform_real_distribution<float> any(-50.0f, 50.0f);
        std::uniform_real_distribution<float> scale(0.2f, 3.0f);
        for (uint32_t i = 0; i < count; ++i) {
            Eigen::Affine3f affine = Eigen::Affine3f::Identity();
            affine.translate(Eigen::Vector3f(any(random), any(random), any(random)));
            // Each call multiplies on the right, so the transform is T * R * S: a point is scaled
            // first and moved last, and the translation column holds the drawn values unscaled.
            affine.rotate(
                Eigen::AngleAxisf(any(random), Eigen::Vector3f(any(random), any(random), any(random)).normalized()));
            affine.scale(scale(random));
            Matrix m = Matrix::Identity();
            for (int r = 0; r < 3; ++r) {
                // The swapped indices transpose Eigen's column-vector matrix; the translation
                // becomes row 3.
                for (int c = 0; c < 3; ++c)
                    m.m[r][c] = affine.linear()(c, r);
                m.m[3][r] = affine.translation()(r);
            }
            matrices.push_back(m);
            affines.push_back(affine);
        }
    }
    std::vector<Matrix> matrices;
    std::vector<Eigen::Affine3f> affines;
};

TEST(FillBoneData, RotationTranslationAndScaleAreEigensDecomposition) {
    const Bones bones(128);
    std::vector<uint8_t> list;
    // 37 is odd, so the 40 indices are distinct and out of order: 0, 37, 74, 111, 20 and so on.
    for (int i = 0; i < 40; ++i)
        list.push_back(static_cast<uint8_t>((i * 37) % 128));
    // Bones the skeleton lacks leave their entries alone.
    list[5] = 128;
    list[17] = 255;
    std::vector<BoneData> out(list.size());
    std::memset(out.data(), 0x5A, out.size() * sizeof(BoneData));
    // After the fill all records hold the same bytes, so this copy stands for each of them.
    const BoneData untouched = out[0];
    // The last four entries are past the count.
    FillBoneData(list.data(), 36, bones.matrices.data(), 128, out.data());
    for (uint32_t k = 0; k < list.size(); ++k) {
        SCOPED_TRACE(k);
        if (k == 5 || k == 17 || k >= 36) {
            EXPECT_EQ(std::memcmp(&out[k], &untouched, sizeof(BoneData)), 0);
            continue;
        }
        const Eigen::Affine3f& affine = bones.affines[list[k]];
        // The scale is uniform, so the length of one column is the factor, and dividing by it
        // leaves the pure rotation that the quaternion conversion needs.
        const float scale = affine.linear().col(0).norm();
        Eigen::Quaternionf q(Eigen::Matrix3f(affine.linear() / scale));
        // q and -q are the same rotation.
        const float sign = q.x() * out[k].rotation[0] + q.y() * out[k].rotation[1] + q.z() * out[k].rotation[2] +
                                       q.w() * out[k].rotation[3] <
                                   0
                               ? -1.0f
                               : 1.0f;
        EXPECT_NEAR(out[k].rotation[0], sign * q.x(), 1e-5f);
        EXPECT_NEAR(out[k].rotation[1], sign * q.y(), 1e-5f);
        EXPECT_NEAR(out[k].rotation[2], sign * q.z(), 1e-5f);
        EXPECT_NEAR(out[k].rotation[3], sign * q.w(), 1e-5f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[k].translation[i], affine.translation()(i), 1e-4f);
        EXPECT_NEAR(out[k].scale, scale, 1e-5f);
    }
}

}  // namespace
}  // namespace zubo::world
