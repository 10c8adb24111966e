/*
 * Checks how the frame clock turns elapsed time into whole steps, and how a battlefield is loaded,
 * copied, updated and saved. Clock tests drive FrameClock directly; the others build a BattleField
 * over map bytes in memory and go through its own calls. Where whole states must match, such as
 * two grids, both are fed to a StateDigest and the results compared. Tests that save write a map
 * to the path first, because SaveRegion works on a file that is already there.
 */
#include "engine/battle/battle_field.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/battle/byte_map.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/frame_clock.h"
#include "engine/battle/main_road_holder.h"
#include "engine/battle/map_file.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"
#include "field_expectations.inc"
#include "tests/support/recording_log.h"
#include "file_bytes.h"
#include "scenarios/test_maps.h"
#include "tests/support/temp_path.h"

namespace zubo::game {
namespace {

using testing::ReadAll;
using testing::WriteAll;

// Taken once the clock grants no more steps, so the accumulator is what is left over, zero or
// below.
struct Steps {
    int granted;
    int32_t accumulator;
    uint32_t elapsed;
};

// Advances once, then drains the clock. A step needs an accumulator above zero and takes 1000 from
// it, so 14001 gives 15 steps and leaves -999.
Steps AdvanceAndStep(FrameClock& clock, float elapsed) {
    clock.Advance(elapsed);
    int granted = 0;
    while (clock.GrantStep()) {
        ++granted;
    }
    return {granted, clock.Accumulator(), clock.ElapsedTime()};
}

TEST(FrameClockTest, TheFirstStepsOfABattle) {
    FrameClock clock;
    EXPECT_EQ(clock.FrameRate(), 30);
    // A new clock starts at -1000 and gains rate times milliseconds: 30 x 33 brings it to -10, so
    // no step is due. One more millisecond lifts it to 20, which grants the first.
    const Steps first = AdvanceAndStep(clock, 33.0f);
    EXPECT_EQ(first.granted, 0);
    EXPECT_EQ(first.accumulator, -10);
    const Steps second = AdvanceAndStep(clock, 1.0f);
    EXPECT_EQ(second.granted, 1);
    EXPECT_EQ(second.elapsed, 34u);

    FrameClock fromZero;
    AdvanceAndStep(fromZero, 33.3334f);
    ASSERT_EQ(fromZero.Accumulator(), -999);  // 1000.002 rounds up to 1001: one step
    // One advance counts at most 500 ms. That adds 15000 to -999 and gives 15 steps; the elapsed
    // time is 33 + 500, the fraction of 33.3334 being dropped.
    const Steps longStall = AdvanceAndStep(fromZero, 5000.0f);
    EXPECT_EQ(longStall.granted, 15);
    EXPECT_EQ(longStall.elapsed, 533u);

    // These times all count as zero. NaN needs its own case because it compares false with any
    // bound, so a plain clamp can let it through.
    for (const float nothing : {-3.0f, std::nanf(""), -std::numeric_limits<float>::infinity()}) {
        FrameClock quiet;
        const Steps none = AdvanceAndStep(quiet, nothing);
        EXPECT_EQ(none.granted, 0);
        EXPECT_EQ(none.accumulator, -1000);
        EXPECT_EQ(none.elapsed, 0u);
    }
}

// Each advance against numpy: the time clamped in single precision, rate x time in single
// precision and its ceiling in double.
TEST(FrameClockTest, AdvancesMatchNumpy) {
    for (const ClockAdvance& c : kClockAdvances) {
        SCOPED_TRACE(::testing::Message() << c.rate << " " << c.elapsed);
        FrameClock clock;
        clock.SetFrameRate(c.rate);
        clock.Advance(c.elapsed);
        EXPECT_EQ(clock.ElapsedTime(), c.counted);
        // No step is taken here, so the accumulator is still the starting -1000 plus what this
        // advance added.
        EXPECT_EQ(clock.Accumulator(), -1000 + c.amount);
    }
}

TEST(FrameClockTest, RatesStayWithinOneToAThousand) {
    // A message is expected just where the kept rate differs from the asked one: 1001 becomes 1000
    // and is logged, while the limits 1 and 1000 pass silently.
    struct Case {
        int32_t asked;
        int32_t kept;
        bool logged;
    };
    for (const Case& c : {Case{0, 1, true}, Case{-5, 1, true}, Case{INT32_MIN, 1, true}, Case{1, 1, false},
                          Case{1000, 1000, false}, Case{1001, 1000, true}, Case{INT32_MAX, 1000, true}}) {
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        FrameClock clock;
        clock.SetFrameRate(c.asked);
        EXPECT_EQ(clock.FrameRate(), c.kept) << c.asked;
        EXPECT_EQ(log.Contains("frame rate"), c.logged) << c.asked;
        // The most one call can grant: 500 ms at the rate, less the first frame's wait.
        EXPECT_EQ(AdvanceAndStep(clock, 1e9f).granted, std::max(0, (c.kept * 500 - 1000 + 999) / 1000)) << c.asked;
    }
}

// The field is constructed directly in the caller's variable, so the copy constructor, which would
// give it a fresh clock and another grid, does not run.
BattleField FieldOn(const uint8_t* map, size_t size, std::span<const uint8_t> roads = {}) {
    return BattleField("field", {map, size}, 0, roads);
}

TEST(BattleFieldTest, LoadsItsGridsAndRoads) {
    const RoadCase& road = kRoadCases[1];
    BattleField field = FieldOn(kFieldMapV5, sizeof(kFieldMapV5), {road.bytes, road.size});
    ASSERT_TRUE(field.Initialized());
    EXPECT_TRUE(field.RoadLoaded());
    EXPECT_EQ(field.Roads().WayPointCount(), road.count);
    ASSERT_NE(field.Grid(), nullptr);
    ASSERT_NE(field.Terrain(), nullptr);
    ASSERT_NE(field.Strategy(), nullptr);
    EXPECT_EQ(field.Clock().FrameRate(), 30);
    EXPECT_GT(field.GetMemoryUsed(), 312u + field.Grid()->GetMemoryUsed());
    EXPECT_TRUE(field.GetAOIInformation(5));

    // Road bytes are optional: the field still initializes without them, and RoadLoaded reports
    // their absence.
    const BattleField noRoads = FieldOn(kFieldMapV5, sizeof(kFieldMapV5));
    EXPECT_TRUE(noRoads.Initialized());
    EXPECT_FALSE(noRoads.RoadLoaded());
}

TEST(BattleFieldTest, ACopySharesTheMapAndHasItsOwnGrid) {
    const RoadCase& road = kRoadCases[0];
    // Held by pointer so that the original can be destroyed while the copy is still in use.
    auto original = std::make_unique<BattleField>("field", std::span<const uint8_t>(kFieldMapV6, sizeof(kFieldMapV6)),
                                                  0, std::span<const uint8_t>(road.bytes, road.size));
    original->SetFrameRate(60);
    original->Update(100.0f);
    const BattleField copy(*original);
    EXPECT_TRUE(copy.Initialized());
    EXPECT_TRUE(copy.RoadLoaded());
    EXPECT_EQ(copy.map_type(), "field");
    // Equal addresses show that vision, terrain, strategy and roads are shared, while the grid is
    // a separate object. The clock is not carried over: the original has rate 60 and 100 ms behind
    // it, the copy starts at 30 and 0.
    EXPECT_EQ(copy.Vision(), original->Vision());
    EXPECT_EQ(copy.Terrain(), original->Terrain());
    EXPECT_EQ(copy.Strategy(), original->Strategy());
    EXPECT_EQ(&copy.Roads(), &original->Roads());
    EXPECT_NE(copy.Grid(), original->Grid());
    EXPECT_EQ(copy.Clock().FrameRate(), 30);
    EXPECT_EQ(copy.Clock().ElapsedTime(), 0u);

    // The copy outlives the battlefield it came from.
    const Vector2 middle{10.0f, 10.0f};
    // Read now, because after the reset there is no original left to compare the copy with.
    const float height = original->GetHeight(middle);
    const uint8_t terrain = original->Terrain()->GetCell(middle);
    const uint8_t cell = original->Grid()->GetCellFlags(middle);
    const uint16_t region = original->Grid()->CoarseRegionAt(middle);
    original.reset();
    EXPECT_EQ(copy.Grid()->GetCellFlags(middle), cell);
    EXPECT_EQ(copy.Grid()->CoarseRegionAt(middle), region);
    EXPECT_EQ(copy.GetHeight(middle), height);
    EXPECT_EQ(copy.Terrain()->GetCell(middle), terrain);
    EXPECT_EQ(copy.Roads().Distance(0, 1), 0.0f + copy.Roads().Distance(1, 0));
    BattleField second(copy);
    second.Update(1000.0f);
    EXPECT_EQ(second.Clock().ElapsedTime(), 500u);
}

// Update keeps the caller's rounding and flush modes and counts alike under any of them.
TEST(BattleFieldTest, UpdateRunsInTheDefaultFloatEnvironment) {
    const float elapsed = 33.3334f;
    BattleField plain = FieldOn(kFieldMapV5, sizeof(kFieldMapV5));
    plain.Update(elapsed);
    const unsigned int saved = _mm_getcsr();
    const int savedRound = std::fegetround();
    std::fesetround(FE_UPWARD);
    _mm_setcsr(_mm_getcsr() | 0x8040);  // flush-to-zero and denormals-are-zero
    // Read after both changes, so it holds the upward rounding as well as the two flush bits.
    const unsigned int callersCsr = _mm_getcsr();
    BattleField odd = FieldOn(kFieldMapV5, sizeof(kFieldMapV5));
    odd.Update(elapsed);
    const unsigned int after = _mm_getcsr();
    const int roundAfter = std::fegetround();
    // Both modes go back before the first expectation; they belong to the thread and would
    // otherwise affect the checks and the tests that follow.
    _mm_setcsr(saved);
    std::fesetround(savedRound);
    // The mask drops the lowest six bits, the sticky exception flags that ordinary arithmetic may
    // set, and keeps the rounding, flush and exception mask bits.
    EXPECT_EQ(after & 0xffc0, callersCsr & 0xffc0);
    EXPECT_EQ(roundAfter, FE_UPWARD);
    EXPECT_EQ(odd.Clock().Accumulator(), plain.Clock().Accumulator());
    StateDigest a;
    StateDigest b;
    plain.Digest(a);
    odd.Digest(b);
    EXPECT_EQ(a.Finish(), b.Finish());
}

// The region block is replaced where the header puts it; bytes after it stay, and the saved map
// loads back with the same regions.
TEST(BattleFieldTest, SaveRegionReplacesTheRegionBlock) {
    const std::string path = testing::TempPath("regions.map");
    const std::vector<uint8_t> original(kFieldMapV6, kFieldMapV6 + sizeof(kFieldMapV6));
    WriteAll(path, original);
    const BattleField field("field", original, 0, {});
    ASSERT_TRUE(field.Initialized());
    ASSERT_TRUE(field.SaveRegion(path));
    const std::vector<uint8_t> once = ReadAll(path);
    const auto saved = ReadMapFile(once, "saved");
    ASSERT_TRUE(saved);
    EXPECT_EQ(static_cast<uint64_t>(saved->header.regionDataSize), field.Grid()->RegionDataSize());
    EXPECT_EQ(std::vector<uint8_t>(once.end() - 4, once.end()), (std::vector<uint8_t>{'t', 'a', 'i', 'l'}));
    // The first 104 bytes are left out because the header stores the region block's size, which
    // saving may change. The rest, up to the four tail bytes, must stay at its offset.
    EXPECT_TRUE(std::equal(original.begin() + 104, original.end() - 4, once.begin() + 104));

    const BattleField reloaded("saved", once, 0, {});
    ASSERT_TRUE(reloaded.Initialized());
    StateDigest a;
    StateDigest b;
    field.Grid()->Digest(a);
    reloaded.Grid()->Digest(b);
    EXPECT_EQ(a.Finish(), b.Finish());

    // Saving again replaces the block it wrote, not the bytes behind it.
    ASSERT_TRUE(reloaded.SaveRegion(path));
    EXPECT_EQ(ReadAll(path), once);
}

TEST(BattleFieldTest, SaveRegionLosesNothingWhenItCannotWrite) {
    const BattleField field = FieldOn(kFieldMapV6, sizeof(kFieldMapV6));
    const std::string folder = testing::TempPath("locked");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/map.map";
    const std::vector<uint8_t> original(kFieldMapV6, kFieldMapV6 + sizeof(kFieldMapV6));
    WriteAll(path, original);
    // A path with no file is a failure, not a request to create one.
    EXPECT_FALSE(field.SaveRegion(folder + "/missing.map"));
    // A folder where the temporary file would go makes the write fail, for any user.
    std::filesystem::create_directories(path + ".saving");
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    EXPECT_FALSE(field.SaveRegion(path));
    EXPECT_TRUE(log.Contains("SaveRegion: cannot write"));
    EXPECT_EQ(ReadAll(path), original);
    // With the folder gone a write could succeed, so the next refusal has to come from what the
    // file holds.
    std::filesystem::remove(path + ".saving");

    const std::vector<uint8_t> notAMap(200, 7);
    WriteAll(path, notAMap);
    EXPECT_FALSE(field.SaveRegion(path));
    EXPECT_EQ(ReadAll(path), notAMap);
}

// One open tile at every odd column of every odd row, each its own region in the map's short region
// block (a count and an id a tile): 16,130 records, whose route table would take 520 MB. Saving
// refuses before a row is found and leaves the file alone.
TEST(BattleFieldTest, SaveRegionRefusesARouteTablePastItsCap) {
    constexpr int32_t kSide = 256;
    // Every tile starts as border and the open ones lie two apart in both directions, so no two
    // touch, even at a corner.
    std::vector<uint8_t> tiles(kSide * kSide, kCellBorder);
    std::vector<uint8_t> block(4 + 2 * tiles.size(), 0);
    uint16_t next = 1;
    for (int32_t row = 1; row < kSide - 1; row += 2) {
        for (int32_t column = 1; column < kSide - 1; column += 2) {
            tiles[row * kSide + column] = 0;
            // Ids follow the 4-byte count, two bytes a tile: row 1, column 1 is tile 257, so its
            // id starts at byte 518. The last id, 16129, fits in 16 bits.
            std::memcpy(block.data() + 4 + 2 * (row * kSide + column), &next, 2);
            ++next;
        }
    }
    const uint32_t regionCount = next - 1;
    std::memcpy(block.data(), &regionCount, 4);
    std::vector<uint8_t> map = testing::MapFileWith(kSide, kSide, 10, tiles);
    MapHeader header;
    std::memcpy(&header, map.data(), sizeof(header));
    header.regionDataSize = static_cast<int32_t>(block.size());
    std::memcpy(map.data(), &header, sizeof(header));
    map.insert(map.end(), block.begin(), block.end());
    const std::string path = testing::TempPath("many_regions.map");
    WriteAll(path, map);

    testing::EngineWideLog log;
    log.SetMinLevel(0);
    const BattleField field("many", map, 0, {});
    ASSERT_TRUE(field.Initialized());
    // 127 odd rows of 127 odd columns make 16129 regions, and the table holds one record more.
    ASSERT_EQ(field.Grid()->Regions().RecordCount(), 127u * 127u + 1);
    EXPECT_FALSE(field.SaveRegion(path));
    // The size is two bytes for each pair of records: 16130 x 16130 x 2. By the same sum the 64
    // MiB cap admits 5792 records and refuses 5793.
    EXPECT_TRUE(log.Contains("SaveRegion: 16130 regions need a route table of 520353800 bytes, more than 67108864"));
    EXPECT_EQ(ReadAll(path), map);
}

}  // namespace
}  // namespace zubo::game

namespace zubo::game {
namespace {

// Every update ends with the records merged; the scripts read them and drop them.
TEST(BattleFieldTest, UpdatesFlushTheMovementRecords) {
    BattleField field("field", {kFieldMapV5, sizeof(kFieldMapV5)}, 0, {});
    ASSERT_NE(field.Messages(), nullptr);
    // Both records have the same id and kind, so the update leaves one, with the later position.
    for (const float x : {1.0f, 2.0f}) {
        MovementInfo& walk = field.Messages()->Allocate();
        walk.id = 7;
        walk.kind = MovementInfo::kWalk;
        walk.x = x;
    }
    field.Update(40.0f);
    std::vector<MovementInfo> records;
    field.GetAllMovementInfo(records, 0, 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].x, 2.0f);
    // The records were allocated before the first update, so their time is 0 although the clock
    // has moved on since.
    EXPECT_EQ(records[0].timestamp, 0u);
    auto iterator = field.CreateMovementInfoIterator(0, 0);
    ASSERT_NE(iterator, nullptr);
    EXPECT_FALSE(iterator->IsEnd());
    field.CleanupMovementInfoPool();
    EXPECT_EQ(field.Messages()->Count(), 0);

    // A window holds new records back by battlefield time.
    field.SetHistoryWindow(100);
    field.Messages()->Allocate().kind = MovementInfo::kStop;
    records.clear();
    field.GetAllMovementInfo(records, 0, 0);
    EXPECT_TRUE(records.empty());
    // The stop record was allocated with the clock at 40 and held back; at 140 the 100 ms window
    // has passed and the same read returns it.
    field.Update(100.0f);
    field.GetAllMovementInfo(records, 0, 0);
    EXPECT_EQ(records.size(), 1u);

    // One byte short of the 104-byte header, so loading fails. Reads must still be answered, with
    // a null iterator and no records.
    const BattleField failed("failed", {kFieldMapV5, 103}, 0, {});
    EXPECT_EQ(failed.CreateMovementInfoIterator(0, 0), nullptr);
    records.clear();
    failed.GetAllMovementInfo(records, 0, 0);
    EXPECT_TRUE(records.empty());
}

}  // namespace
}  // namespace zubo::game
