/*
 * Checks that BoneRetargetMap::Build pairs source and target bones by name and derives a rotation,
 * a length ratio and an offset for each pair. The bones are random, and the expected values are
 * worked out again with Eigen from the same bind poses.
 */
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <random>
#include <vector>

#include "engine/world/anim/bone_retarget_map.h"

namespace zubo::world {
namespace {

RetargetBone RandomBone(const char* name, std::mt19937& random) {
    std::uniform_real_distribution<float> spread(-2.0f, 2.0f);
    // Eigen draws this from its own generator, so the seed of random fixes the translations alone.
    const Eigen::Quaternionf q = Eigen::Quaternionf::UnitRandom();
    return {name, {spread(random), spread(random), spread(random)}, {q.x(), q.y(), q.z(), q.w()}};
}

// Eigen's constructor takes w first, unlike the x, y, z, w order used for RetargetBone.
Eigen::Quaternionf EigenOf(const Quaternion& q) { return {q.w, q.x, q.y, q.z}; }

TEST(BoneRetargetMap, PairsBipBonesByNameWithEigensAlgebra) {
    std::mt19937 random(9127);
    const std::vector<RetargetBone> source = {RandomBone("Bip01", random), RandomBone("Bip01 Spine", random),
                                              RandomBone("bip01 head", random), RandomBone("Bip01 Hand", random)};
    std::vector<RetargetBone> target = {RandomBone("root", random),          RandomBone("BIP01 HEAD", random),
                                        RandomBone("Bip01 Spine", random),   RandomBone("Bip01 BoneTail", random),
                                        RandomBone("Bip01 Missing", random), RandomBone("bip01", random)};
    // A zero-length bone keeps the ratio 1.
    target[5].bindTranslation = {0.0f, 0.0f, 0.0f};
    BoneRetargetMap::Map map;
    BoneRetargetMap::Build(source, target, map);
    struct Expected {
        uint16_t target, source;
    };
    // Names match whatever their case: target 1, "BIP01 HEAD", finds source 2. Targets 0, 3 and 4
    // have no namesake and get no record.
    const Expected pairs[] = {{1, 2}, {2, 1}, {5, 0}};
    ASSERT_EQ(map.size(), std::size(pairs));
    for (const Expected& pair : pairs) {
        SCOPED_TRACE(pair.target);
        ASSERT_EQ(map.count(pair.target), 1u);
        const RetargetRecord& record = map.at(pair.target);
        EXPECT_EQ(record.sourceBone, pair.source);
        const RetargetBone& to = target[pair.target];
        const RetargetBone& from = source[pair.source];
        const Eigen::Vector3f t(to.bindTranslation.x, to.bindTranslation.y, to.bindTranslation.z);
        const Eigen::Vector3f s(from.bindTranslation.x, from.bindTranslation.y, from.bindTranslation.z);
        const float ratio = t.norm() > 1e-4f ? t.norm() / s.norm() : 1.0f;
        EXPECT_NEAR(record.lengthRatio, ratio, 1e-5f);
        const Eigen::Quaternionf want = (EigenOf(to.bindRotation) * EigenOf(from.bindRotation).inverse()).normalized();
        // q and -q are the same rotation, so the dot product may be near 1 or -1.
        EXPECT_NEAR(std::abs(EigenOf(record.rotation).dot(want)), 1.0f, 1e-5f);
        // What remains after scaling the source translation; for the zero-length target 5 the
        // ratio is 1 and the offset is -s.
        const Eigen::Vector3f offset = t - ratio * s;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(record.offset[i], offset[i], 1e-5f);
        }
    }
}

}  // namespace
}  // namespace zubo::world
