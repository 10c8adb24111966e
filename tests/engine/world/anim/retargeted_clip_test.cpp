#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/utils/string_utils.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/skeletal_anim.h"
#include "tests/engine/world/anim/anim_test_support.h"
#include "tests/engine/world/anim/still_gis_file.h"

namespace zubo::world {
namespace {

namespace expected {
#include "retarget_expectations.inc"
}

using testing::AnimFixtureFiles;
using testing::GisPtr;

// A version 6.0 file of one still clip, "Pose", over its own skeleton table: the source bones with
// their bind placements, each holding the clip's pose.
std::vector<uint8_t> SourceSkeletonFile() {
    std::vector<uint8_t> out;
    auto put = [&out](const void* bytes, size_t size) {
        const auto* at = static_cast<const uint8_t*>(bytes);
        out.insert(out.end(), at, at + size);
    };
    auto u16 = [&put](uint16_t value) { put(&value, sizeof value); };
    auto u32 = [&put](uint32_t value) { put(&value, sizeof value); };
    auto name = [&put](const char* text) {
        char field[32] = {};
        std::strncpy(field, text, sizeof field - 1);
        put(field, sizeof field);
    };
    const auto bones = static_cast<uint16_t>(expected::kRetargetBones);
    u32(GisData::kMagic);
    u32(0x60000);
    u16(1);
    u32(bones);
    for (const char* bone : expected::kSourceNames)
        name(bone);
    for (int b = 0; b < bones; ++b) {
        put(expected::kSourceBindT[b], 12);
        put(expected::kSourceBindQ[b], 16);
        const float unit[3] = {1, 1, 1};
        put(unit, 12);
    }
    u32(0);  // animations in this file
    name("Pose");
    name("Pose");
    u16(bones);
    for (const char* bone : expected::kSourceNames)
        name(bone);
    out.insert(out.end(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // loop, attr, mask, pivot mask, compression, mode 0
    u16(1);
    const float time = 0.0f;
    put(&time, sizeof time);
    for (int b = 0; b < bones; ++b) {
        u32(0);  // nothing animated: the still value stands
        put(expected::kClipT[b], 12);
        put(expected::kClipQ[b], 16);
        const float unit[3] = {1, 1, 1};
        put(unit, 12);
    }
    out.push_back(0);  // no pivot track
    return out;
}

GisPtr Parse(const char* fileName, const std::vector<uint8_t>& bytes) {
    GisPtr data(new GisData());
    data->SetName(fileName, common::HashString(fileName));
    EXPECT_TRUE(data->Parse(bytes.data(), bytes.size())) << fileName;
    data->AddRef();  // the player's release leaves the test's own
    return data;
}

// A model of skeleton B plays the clip of a file made on skeleton A: its bones, paired by name, end at
// numpy's world matrices. The same file on a model placed as A plays without a map; removing the set
// before it moves the map with its set.
class RetargetedClip : public ::testing::Test {
protected:
    RetargetedClip() { frameTime.SetFixedFrameTime(10.0f); }

    void SetSkeleton(const char* const* names, const uint8_t* parents, const float (*bindT)[3],
                     const float (*bindQ)[4]) {
        std::vector<std::string> boneNames;
        std::vector<uint32_t> hashes;
        std::vector<math3d::TransInfo> pose(expected::kRetargetBones);
        for (int b = 0; b < expected::kRetargetBones; ++b) {
            boneNames.emplace_back(names[b]);
            hashes.push_back(common::HashString(common::ToLowerCopy(names[b]).c_str()));
            pose[b].position = {bindT[b][0], bindT[b][1], bindT[b][2]};
            pose[b].rotation = {bindQ[b][0], bindQ[b][1], bindQ[b][2], bindQ[b][3]};
        }
        ASSERT_TRUE(anim.SetSkeleton(parents, boneNames, hashes, pose, expected::kRetargetBones, "retarget"));
    }
    int32_t Add(GisData* data) {
        int32_t set = -1;
        EXPECT_EQ(anim.AddSkelAnimsData(data, 0x20010, set), 1);
        anim.BuildKeyIndex(set, false);
        return set;
    }
    void PlayPose() {
        const uint16_t number = anim.FindAnimNumber("Pose");
        ASSERT_NE(number, 0xFFFF);
        ASSERT_TRUE(anim.PlayAnimation(number, 0.0f, 0, 0.0f, 2, 1.0f, 0, nullptr, false));
        anim.RefreshPose(true);
        anim.RefreshPose(true);
    }

    AnimFixtureFiles files;
    FrameTimeControl frameTime;
    // The files outlive the player, which releases them as it goes.
    GisPtr main = Parse("main.gis", testing::StillAnimationsFile({"Main"}, 1, 1));
    GisPtr other = Parse("other.gis", testing::StillAnimationsFile({"Other"}, 1, 1));
    GisPtr source = Parse("skeleton_a.gis", SourceSkeletonFile());
    SkeletalAnim anim{&frameTime};
};

TEST_F(RetargetedClip, BonesOfAnotherSkeletonFollowByName) {
    SetSkeleton(expected::kTargetNames, expected::kTargetParents, expected::kTargetBindT, expected::kTargetBindQ);
    ASSERT_EQ(Add(main.get()), 0);
    ASSERT_EQ(Add(other.get()), 1);
    ASSERT_EQ(Add(source.get()), 2);
    EXPECT_TRUE(anim.IsRetargeted(2));
    EXPECT_FALSE(anim.IsRetargeted(1));
    // The set before it goes: the map moves down with its set.
    int32_t removed = -1;
    anim.RemoveSkelAnimsData("other.gis", removed);
    ASSERT_EQ(removed, 1);
    EXPECT_TRUE(anim.IsRetargeted(1));
    EXPECT_FALSE(anim.IsRetargeted(2));
    ASSERT_EQ(anim.boneOffsets.count(1), 1u);
    EXPECT_EQ(anim.boneOffsets.count(2), 0u);
    PlayPose();
    ASSERT_EQ(anim.boneMatrices.size(), size_t{expected::kRetargetBones});
    for (int b = 0; b < expected::kRetargetBones; ++b) {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(anim.boneMatrices[b].Data()[i], expected::kTargetWorld[b][i], 1e-4f)
                << "bone " << b << " at " << i;
    }
}

TEST_F(RetargetedClip, TheFilesOwnSkeletonPlaysWithoutAMap) {
    // Skeleton A in its own order, parents along the names' chain.
    const uint8_t parents[] = {255, 0, 1, 1};
    SetSkeleton(expected::kSourceNames, parents, expected::kSourceBindT, expected::kSourceBindQ);
    ASSERT_EQ(Add(main.get()), 0);
    ASSERT_EQ(Add(source.get()), 1);
    EXPECT_FALSE(anim.IsRetargeted(1));
    EXPECT_TRUE(anim.boneOffsets.empty());
    PlayPose();
    // Each bone holds the clip's own pose under its parent.
    for (int b = 0; b < expected::kRetargetBones; ++b) {
        math3d::TransInfo pose;
        pose.position = {expected::kClipT[b][0], expected::kClipT[b][1], expected::kClipT[b][2]};
        pose.rotation = {expected::kClipQ[b][0], expected::kClipQ[b][1], expected::kClipQ[b][2],
                         expected::kClipQ[b][3]};
        const Matrix want = parents[b] == 255 ? pose.ToMatrix() : pose.ToMatrix() * anim.boneMatrices[parents[b]];
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(anim.boneMatrices[b].Data()[i], want.Data()[i], 1e-4f) << "bone " << b << " at " << i;
    }
    // A new skeleton of other placements maps the set it already holds.
    SetSkeleton(expected::kTargetNames, expected::kTargetParents, expected::kTargetBindT, expected::kTargetBindQ);
    EXPECT_TRUE(anim.IsRetargeted(1));
    anim.Clear();
    EXPECT_FALSE(anim.IsRetargeted(1));
}

}  // namespace
}  // namespace zubo::world
