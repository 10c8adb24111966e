// An action file merged into a model's main data: the main data's animations first, then the action's
// animations whose names the main data lacks, never more than 65,535 in all (0xFFFF names none).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/anim/gis_data.h"
#include "tests/engine/world/anim/anim_test_support.h"
#include "tests/engine/world/anim/still_gis_file.h"

namespace zubo::world::testing {
namespace {

constexpr uint32_t kMostAnimations = 0xFFFF;

// A file of the named still animations, read from memory; one reference more than its owner holds, so
// that the merged set's releases never delete it.
GisPtr ReadFile(const char* fileName, const std::vector<std::string>& names) {
    const std::vector<uint8_t> bytes = StillAnimationsFile(names, 1, 1);
    GisPtr data(new GisData());
    data->SetName(fileName, 0);
    EXPECT_TRUE(data->Parse(bytes.data(), bytes.size())) << fileName;
    data->AddRef();
    return data;
}

// A main file of 65,534 animations takes the one new action animation there is room for; merging a
// second action file into that full set takes none. Each merge ends, and the references go back.
TEST(GisDataMerge, TheMergedSetStopsAt65535Animations) {
    AnimFixtureFiles files;
    std::vector<std::string> names;
    for (uint32_t i = 0; i < kMostAnimations - 1; ++i)
        names.push_back("m" + std::to_string(i));
    const GisPtr main = ReadFile("main.gis", names);
    ASSERT_EQ(main->GetAnimCount(), kMostAnimations - 1);
    // "m0" is the main data's already.
    const GisPtr action = ReadFile("action.gis", {"m0", "new1", "new2"});
    const GisPtr second = ReadFile("second.gis", {"new3"});

    GisData* merged = GisData::MakeMerged(*main, *action);
    ASSERT_EQ(merged->GetAnimCount(), kMostAnimations);
    EXPECT_EQ(merged->GetAnimIndex("m0"), 0);
    EXPECT_EQ(merged->GetAnimIndex(names.back().c_str()), kMostAnimations - 2);
    EXPECT_EQ(merged->GetAnimIndex("new1"), kMostAnimations - 1);
    EXPECT_EQ(merged->GetAnimIndex("new2"), 0xFFFF) << "no room left";
    EXPECT_TRUE(merged->HasMerged("action.gis"));

    GisData* full = GisData::MakeMerged(*merged, *second);
    EXPECT_EQ(full->GetAnimCount(), kMostAnimations);
    EXPECT_EQ(full->GetAnimIndex("new1"), kMostAnimations - 1);
    EXPECT_EQ(full->GetAnimIndex("new3"), 0xFFFF);
    EXPECT_TRUE(full->HasMerged("action.gis") && full->HasMerged("second.gis"));
    full->Release();
    merged->Release();
    EXPECT_EQ(main->GetReferenceCount(), 1) << "the merged sets let the main file go";
    EXPECT_EQ(action->GetReferenceCount(), 1);
    EXPECT_EQ(second->GetReferenceCount(), 1);
}

}  // namespace
}  // namespace zubo::world::testing
