/*
 * Feeds small hand-made keys through the bone animation code and checks the key search, the
 * resampling and the report of unequal scales. The resampling tests fill AnimKeys with one time
 * list and one key block per bone, in the same order. MergeKeyTimes has to run before
 * ResampleBones, since it makes the common time list that the bones are resampled onto. The
 * results are then read from the key blocks of the same AnimKeys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/anim/bones_anim_data.h"
#include "tests/engine/world/anim/anim_test_support.h"

namespace zubo::world {
namespace {

// Times with repeats and queries around them; the expected indices are Python's bisect.
TEST(BonesAnimData, FindKeyIndexAgreesWithBisect) {
    const auto times = testing::ReadAnimExpected<float>("find_times.f32");
    const auto queries = testing::ReadAnimExpected<float>("find_queries.f32");
    const auto expected = testing::ReadAnimExpected<uint16_t>("find_expected.u16");
    ASSERT_EQ(queries.size(), expected.size());
    for (size_t i = 0; i < queries.size(); ++i) {
        EXPECT_EQ(BonesAnimData::FindKeyIndex(times.data(), static_cast<uint16_t>(times.size()), queries[i]),
                  expected[i])
            << queries[i];
    }
    const float one = 5.0f;
    // A lone key answers index 0 whether the time lies before it, on it or after it.
    for (float t : {-1.0f, 5.0f, 100.0f}) {
        EXPECT_EQ(BonesAnimData::FindKeyIndex(&one, 1, t), 0);
    }
}

// The form block tells Allocate which tracks are animated, here position alone. The block gets one
// key per entry of xs, so xs must be as long as the bone's time list.
TransformKeyBlock PositionsAlongX(const std::vector<float>& xs) {
    TransformKeyBlock form;
    form.positionAnimated = 1;
    TransformKeyBlock block;
    block.Allocate(form, static_cast<uint16_t>(xs.size()));
    for (size_t i = 0; i < xs.size(); ++i) {
        block.SetPositionKey(static_cast<uint16_t>(i), {xs[i], 0, 0});
    }
    return block;
}

// Two keys at one time have no span: the first key's value is taken, not a division by zero.
TEST(BonesAnimData, EqualKeyTimesResampleWithFractionZero) {
    AnimKeys keys;
    keys.perBoneKeyTimes = {{0.0f, 10.0f, 10.0f, 20.0f}};
    keys.keyBlocks.push_back(PositionsAlongX({0, 4, 8, 12}));
    BonesAnimData::MergeKeyTimes(1, keys);
    ASSERT_EQ(keys.mainKeyTimes->count, 3);
    ASSERT_TRUE(BonesAnimData::ResampleBones(1, false, TransformKeyBlock::kLinear, keys));
    EXPECT_EQ(keys.keyBlocks[0].GetPositionKey(0).x, 0.0f);
    // The merged times are 0, 10 and 20. At 10 the value is 8, held by index 2, the later of the
    // two keys at that time.
    EXPECT_EQ(keys.keyBlocks[0].GetPositionKey(1).x, 8.0f);
    EXPECT_EQ(keys.keyBlocks[0].GetPositionKey(2).x, 12.0f);
}

// Each bone keyed at its own times: every bone would take every merged time, far more than was read.
TEST(BonesAnimData, SparseBonesOnDisjointTimesAreRefused) {
    AnimKeys keys;
    constexpr uint16_t kBones = 255;
    constexpr uint16_t kKeysPerBone = 257;
    for (uint16_t bone = 0; bone < kBones; ++bone) {
        std::vector<float> times(kKeysPerBone);
        for (uint16_t i = 0; i < kKeysPerBone; ++i) {
            // Bone 0 gets 0, 255, 510 and so on, bone 1 gets 1, 256, 511, so no two bones share a
            // time. The largest, 256 * 255 + 254 = 65534, is still exact in a float.
            times[i] = static_cast<float>(i * kBones + bone);
        }
        keys.perBoneKeyTimes.push_back(times);
        keys.keyBlocks.push_back(PositionsAlongX(std::vector<float>(kKeysPerBone, 1.0f)));
    }
    BonesAnimData::MergeKeyTimes(1, keys);
    // 255 * 257 = 65535 distinct times just fit a 16-bit count. Resampled, each bone would grow
    // from 257 keys to 65535.
    ASSERT_EQ(keys.mainKeyTimes->count, 0xFFFF);
    EXPECT_FALSE(BonesAnimData::ResampleBones(1, false, TransformKeyBlock::kLinear, keys));
    EXPECT_EQ(keys.keyBlocks[0].keyCount, kKeysPerBone);
}

// A long animation whose bones share their times grows nothing and loads.
TEST(BonesAnimData, ManyBonesOnSharedTimesResample) {
    AnimKeys keys;
    constexpr uint16_t kBones = 100;
    constexpr uint16_t kKeys = 3000;
    std::vector<float> times(kKeys);
    for (uint16_t i = 0; i < kKeys; ++i) {
        times[i] = static_cast<float>(i);
    }
    for (uint16_t bone = 0; bone < kBones; ++bone) {
        keys.perBoneKeyTimes.push_back(times);
        keys.keyBlocks.push_back(PositionsAlongX(times));
    }
    BonesAnimData::MergeKeyTimes(1, keys);
    ASSERT_TRUE(BonesAnimData::ResampleBones(1, false, TransformKeyBlock::kLinear, keys));
    // Positions equal times here, so the last key of the last bone must read 2999.
    EXPECT_EQ(keys.keyBlocks[kBones - 1].GetPositionKey(kKeys - 1).x, kKeys - 1.0f);
}

TEST(BonesAnimData, UnequalScalesAreFoundAndLogged) {
    struct Case {
        Vector3 scale;
        bool unequal;
    };
    // A deviation of 0.005 passes, while 0.02 is reported whether the axis is larger or smaller
    // than the others.
    for (const Case& c : {Case{{1, 1.005f, 1}, false}, Case{{1, 1.02f, 1}, true}, Case{{1, 1, 0.98f}, true}}) {
        testing::AnimFixtureFiles files;
        BonesAnimData anim;
        std::strcpy(anim.name, "wave");
        anim.boneNames.push_back({'h', 'a', 'n', 'd'});
        TransformKeyBlock form;
        anim.keys.keyBlocks.resize(1);
        anim.keys.keyBlocks[0].Allocate(form, 1);
        anim.keys.keyBlocks[0].SetScaleKey(0, c.scale);
        EXPECT_EQ(anim.CheckUnequalScale(), c.unequal);
        EXPECT_EQ(files.log.Contains("bone unequal scaled anim name: wave, bone name: hand "), c.unequal);
    }
}

}  // namespace
}  // namespace zubo::world
