/*
 * Checks how model bones are matched by name to the bones of an animation file, and how animation
 * files are loaded as shared, reference-counted resources. The managers are singletons that
 * outlive a test, so the references taken here are released again. An index is found by model name
 * and animation data together, and extra names on the data change the lookup.
 */
#include <gtest/gtest.h>
#include <murmurhash.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/world/anim/skel_anims_keys_index.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/skel_anims_data_mgr.h"
#include "tests/engine/world/anim/anim_test_support.h"

namespace zubo::world {
namespace {

uint32_t Murmur(const std::string& text) {
    uint32_t hash = 0;
    lmmh_x86_32(text.data(), static_cast<unsigned>(text.size()), 0x9747b28c, &hash);
    return hash;
}

// twice44.gis: one animation with bones root, arm, arm and pivot "arm".
TEST(SkelAnimsKeysIndex, ModelBonesMapOntoTheFirstAnimationBoneOfTheirName) {
    testing::AnimFixtureFiles files;
    auto data = testing::LoadGis("twice44.gis");
    const char* names[] = {"hip", "arm", "root", "arm"};
    uint32_t hashes[4];
    for (int i = 0; i < 4; ++i) {
        hashes[i] = common::HashString(names[i]);
    }
    auto& manager = SkelAnimsKeysIndexDataMgr::Instance();
    EXPECT_EQ(manager.Find("hero", *data), nullptr);
    SkelAnimsKeysIndexData* index = manager.GetOrCreate("hero", *data, 4, hashes, names);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->key, Murmur("hero_twice44.gis"));
    ASSERT_EQ(index->mappings.size(), 1u);
    // Indexed by model bone: hip has no namesake in the file and gets 0xFFFF, root gets 0, and
    // both arms get 1, the first of the file's two.
    EXPECT_EQ(index->mappings[0].table, (std::vector<uint16_t>{0xFFFF, 1, 0, 1}));
    EXPECT_EQ(index->mappings[0].pivotModelBone, 1);
    EXPECT_EQ(manager.GetOrCreate("hero", *data, 4, hashes, names), index);
    SkelAnimsKeysIndexData* found = manager.Find("hero", *data);
    EXPECT_EQ(found, index);
    EXPECT_EQ(index->GetReferenceCount(), 3);
    data->extraNames.push_back("more");
    EXPECT_EQ(manager.Find("hero", *data), nullptr);
    // Two GetOrCreate calls and the successful Find took one reference each. The last Release
    // drops the entry, so the final Find misses even with the extra names gone.
    for (int i = 0; i < 3; ++i) {
        index->Release();
    }
    data->extraNames.clear();
    EXPECT_EQ(manager.Find("hero", *data), nullptr);
}

TEST(SkelAnimsKeysIndex, TheDataManagerBuildsAnimationFiles) {
    testing::AnimFixtureFiles files;
    RegisterSkelAnimsData();
    SkelAnimsData* data = SkelAnimsDataMgr::Instance().CreateRes("walk34.gis", true);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetAnimationCount(), 1u);
    EXPECT_EQ(data->GetVersion(), GisVersion(3, 4));
    EXPECT_EQ(SkelAnimsDataMgr::Instance().CreateRes("walk34.gis", true), data);
    data->Release();
    data->Release();
    // The manager outlives the test, so the factory is taken out again.
    SkelAnimsDataMgr::Instance().SetFactory(nullptr);
}

}  // namespace
}  // namespace zubo::world
