// Point clouds read from files that Python's struct writes (tests/fixtures/world/make_point_cloud_files.py),
// and the scene's set of them. The damaged files promise gigabytes; under AddressSanitizer's memory ceiling
// a reader that allocated by their counts would die.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/world/space/point_cloud.h"
#include "point_cloud_files.inc"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Passes the true size of the buffer, which is the limit the counts inside the file have to be
// held against.
bool Read(PointCloud& cloud, const std::vector<uint8_t>& bytes) { return cloud.Read(bytes.data(), bytes.size()); }

TEST(PointCloudTest, ChunksReadTheSameInEitherOrder) {
    PointCloud inOrder;
    PointCloud reversed;
    ASSERT_TRUE(Read(inOrder, kChunksInOrder));
    ASSERT_TRUE(Read(reversed, kChunksReversed));
    for (const PointCloud* cloud : {&inOrder, &reversed}) {
        EXPECT_EQ(cloud->GetSize(), (std::array<uint32_t, 3>{1, 1, 3}));
        EXPECT_EQ(cloud->GetUnit(), 2.0f);
        EXPECT_EQ(cloud->GetBounds().min, (Vector3{-1.0f, 0.0f, 2.0f}));
        EXPECT_EQ(cloud->GetBounds().max, (Vector3{1.0f, 4.0f, 8.0f}));
        // The table is a permutation and not 0, 1, 2, so it can't be mistaken for the identity
        // table that a legacy file gets.
        EXPECT_EQ(cloud->GetIndexTable(), (std::vector<uint32_t>{2, 0, 1}));
        ASSERT_EQ(cloud->GetCells().size(), 3u);
        // The last value of the last cell: 100 + 54 + 26 = 180. A cell that was cut short or
        // shifted would show here.
        EXPECT_EQ(cloud->GetCells()[2][26], 100u + 27 * 2 + 26);
        // Three cells of 27 values and three indices, four bytes each, make 336; with the fixed
        // part of 92 that is 428.
        EXPECT_EQ(cloud->GetMemorySize(), (3u * 27 + 3) * 4 + 92);
    }
    PointCloud zero;
    EXPECT_TRUE(Read(zero, kVersionZero));
}

TEST(PointCloudTest, AVersionTooNewIsRefusedAndTheCloudKeepsWhatItHad) {
    zubo::testing::EngineWideLog log;
    PointCloud cloud;
    ASSERT_TRUE(Read(cloud, kChunksInOrder));
    // The cloud is filled first, so this shows that a refused version leaves the earlier cells in
    // place instead of clearing them.
    EXPECT_FALSE(Read(cloud, kVersionTwo));
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] point cloud file version too new to read!"));
    EXPECT_EQ(cloud.GetCells().size(), 3u);
    PointCloud unknown;
    EXPECT_FALSE(Read(unknown, kUnknownTag));
}

TEST(PointCloudTest, ALegacyFileGetsTheIdentityTable) {
    PointCloud cloud;
    ASSERT_TRUE(Read(cloud, kLegacy));
    // The 24 entries are one for each cell of the 2 x 3 x 4 grid.
    std::vector<uint32_t> identity(24);
    std::iota(identity.begin(), identity.end(), 0u);
    EXPECT_EQ(cloud.GetIndexTable(), identity);
    // The values count on from cell to cell, 27 in each, so cell 23 starts at 621.
    EXPECT_EQ(cloud.GetCells()[23][0], 27u * 23);
    // x fastest: (1, 2, 3) of 2 x 3 x 4 is (3 * 3 + 2) * 2 + 1.
    EXPECT_EQ(cloud.GetCellIndex(1, 2, 3), 23u);
}

TEST(PointCloudTest, CountsBeyondTheFileFailWithoutAllocating) {
    for (const std::vector<uint8_t>* bytes :
         {&kHugeCellCount, &kHugeIndexCount, &kLegacyHuge, &kLegacyWrapping, &kLegacyShort, &kTruncatedHeader}) {
        PointCloud cloud;
        EXPECT_FALSE(Read(cloud, *bytes));
        // The 92 bytes are the fixed part of the size, as in the chunk test. Whatever a failed
        // read keeps beyond that can't exceed the bytes it was given, whatever its counts claim.
        EXPECT_LE(cloud.GetMemorySize(), bytes->size() + 92);
    }
    PointCloud empty;
    EXPECT_FALSE(empty.Read(nullptr, 0));
}

// Cells are looked up by grid coordinates through the index table: a grid the table does not cover, or an
// index past the cells, fails the load and leaves no grid to look up.
TEST(PointCloudTest, AGridItsIndexTableOrCellsDoNotHoldFailsAndLeavesNoGrid) {
    zubo::testing::EngineWideLog log;
    // A 2 x 2 x 2 grid needs eight indices and the file has three. With three cells the valid
    // indices are 0 to 2, so 3 is one too many. In both cases the size goes back to zero along
    // with the table and the cells, so no lookup can start from a half-loaded grid.
    for (const std::vector<uint8_t>* bytes : {&kGridBeyondTheIndices, &kHeaderOnly, &kIndexBeyondTheCells}) {
        PointCloud cloud;
        EXPECT_FALSE(Read(cloud, *bytes));
        EXPECT_EQ(cloud.GetSize(), (std::array<uint32_t, 3>{0, 0, 0}));
        EXPECT_TRUE(cloud.GetIndexTable().empty());
        EXPECT_TRUE(cloud.GetCells().empty());
    }
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] point cloud grid 2 x 2 x 2 does not match its 3 indices"));
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] point cloud index 3 is past its 3 cells"));
}

TEST(PointCloudTest, TheSetHoldsCloudsOfOneUnit) {
    zubo::testing::EngineWideLog log;
    PointCloud two;
    PointCloud otherTwo;
    PointCloud one;
    ASSERT_TRUE(Read(two, kChunksInOrder));
    ASSERT_TRUE(Read(otherTwo, kChunksReversed));
    ASSERT_TRUE(Read(one, kLegacy));
    // The set holds plain pointers to clouds that live on this test's stack, so it must not delete
    // them. Being declared last, it is destroyed before them.
    PointCloudSet set;
    // A null cloud and a repeated one are both dropped without effect. The first real cloud gives
    // the set its unit, here 2.
    set.Add(nullptr);
    set.Add(&two);
    set.Add(&two);
    EXPECT_EQ(set.GetUnit(), 2.0f);
    // A cloud of another unit is reported and left out; the list checked below does not contain
    // it.
    set.Add(&one);
    EXPECT_TRUE(log.Has(common::kLogLevelError,
                        "[ERROR] point cloud data is not match: system unit 2.000000, input data unit 1.000000"));
    set.Add(&otherTwo);
    EXPECT_EQ(set.GetClouds(), (std::vector<PointCloud*>{&two, &otherTwo}));
    set.Remove(&two);
    // This cloud was refused earlier, so removing it has to leave the list as it is.
    set.Remove(&one);
    EXPECT_EQ(set.GetClouds(), (std::vector<PointCloud*>{&otherTwo}));
    // Emptying the set frees its unit: the cloud of unit 1 that was refused before is now accepted
    // and sets the new unit.
    set.Remove(&otherTwo);
    set.Add(&one);
    EXPECT_EQ(set.GetUnit(), 1.0f);
    EXPECT_EQ(set.GetClouds().size(), 1u);
}

}  // namespace
}  // namespace zubo::world
