#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/battle/region_data.h"
#include "engine/battle/tiling.h"
#include "scenarios/tiling_support.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
namespace {

using testing::TestHeader;

constexpr float kNoRouteLength = std::numeric_limits<float>::max();

// A map drawn row by row from row 0: '.' open, '#' hard wall, 'o' map obstacle, '1' map flag (open
// for the coarse regions, blocked for the fine ones).
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> tiles;
};

Picture Draw(const std::vector<std::string>& rows) {
    Picture picture;
    picture.height = static_cast<int32_t>(rows.size());
    picture.width = static_cast<int32_t>(rows[0].size());
    for (const std::string& row : rows) {
        for (const char c : row) {
            picture.tiles.push_back(c == '#' ? 0x80 : c == 'o' ? 0x40 : c == '1' ? 0x01 : 0x00);
        }
    }
    return picture;
}

Vector2 CellPoint(const Tiling& grid, int32_t column, int32_t row) { return grid.CellCenter(column, row); }

std::vector<uint8_t> SavedBlock(const Tiling& grid) {
    std::vector<uint8_t> block(grid.RegionDataSize());
    EXPECT_EQ(grid.SaveRegionData(block), block.size());
    return block;
}

// Three rooms in a row joined by doors, and a fourth room behind soft obstacles.
const std::vector<std::string> kRooms = {
    "################################", "#.........#............#.......#", "#.........#............#.......#",
    "#.........#............#.......#", "#..............................#", "#.........#............#.......#",
    "#.........#............#.......#", "#.........#............#.......#", "##########o#####################",
    "#.........o....................#", "#.........o....................#", "#..............................#",
    "################################",
};

TEST(RegionDataTest, CoarseLabelsMarkIsolatedAndConnectedRegions) {
    const struct {
        std::vector<std::string> rows;
        int32_t column, row;
        uint16_t label;
    } cases[] = {
        // Walled in by hard walls only: isolated; beside a map obstacle: connected; labels count up
        // in the order the regions are reached, and the first of equal sizes is the main region.
        {{"##########", "#..#..o..#", "#..#..o..#", "##########"}, 1, 1, 0x8000},
        {{"##########", "#..#..o..#", "#..#..o..#", "##########"}, 4, 2, 0x0000},
        {{"##########", "#..#..o..#", "#..#..o..#", "##########"}, 8, 1, 0x0001},
        {{"##########", "#..#..o..#", "#..#..o..#", "##########"}, 0, 0, 0xffff},
        {{"##########", "#..#..o..#", "#..#..o..#", "##########"}, 6, 1, 0x7fff},
        // The soft obstacle right above the region's first cell was labelled when the scan passed
        // it, so it is not looked at: the region stays isolated. Below, it makes it connected.
        {{"#####", "#o###", "#...#", "#####"}, 2, 2, 0x8000},
        {{"#####", "#...#", "#o###", "#####"}, 2, 1, 0x0000},
        // Map flags and unit bits (bytes up to 31) are open ground for the coarse regions.
        {{"#####", "#.1.#", "#####"}, 3, 1, 0x8000},
    };
    for (const auto& c : cases) {
        const Picture map = Draw(c.rows);
        const Tiling grid(TestHeader(map.width, map.height), map.tiles, nullptr);
        EXPECT_EQ(grid.CoarseRegionAt(CellPoint(grid, c.column, c.row)), c.label) << c.rows[1] << " " << c.column;
    }
    const Picture map = Draw({"##########", "#..#..o..#", "#..#..o..#", "##########"});
    const Tiling grid(TestHeader(map.width, map.height), map.tiles, nullptr);
    EXPECT_EQ(grid.Regions().mainRegion, 0x8000);
}

TEST(RegionDataTest, LabelCompatibility) {
    const struct {
        uint16_t a, b;
        bool compatible;
    } cases[] = {
        {0x8000, 0x8000, true}, {0x8000, 0x8001, false}, {0x8000, 0x0000, false}, {0x0003, 0x0000, true},
        {0x7fff, 0x8000, true}, {0xffff, 0x8001, true},  {0x0005, 0xffff, true},  {0x7ffe, 0x0001, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CoarseLabelsCompatible(c.a, c.b), c.compatible) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(CoarseLabelsCompatible(c.b, c.a), c.compatible) << std::hex << c.a << " " << c.b;
    }
}

TEST(RegionDataTest, ReachabilityQueries) {
    const Picture map = Draw({"##########", "#..#..o..#", "#..#..o..#", "##########"});
    const Tiling grid(TestHeader(map.width, map.height), map.tiles, nullptr);
    const Vector2 isolated = CellPoint(grid, 1, 1), left = CellPoint(grid, 4, 1), right = CellPoint(grid, 8, 2);
    const Vector2 wall = CellPoint(grid, 3, 1), obstacle = CellPoint(grid, 6, 1);
    const Vector2 outside{-5.0f, 15.0f}, pastInner{98.0f, 15.0f};
    const struct {
        Vector2 a, b;
        bool notReachable, notWalkable;
    } cases[] = {
        {isolated, left, true, true},   {left, right, false, true},    {left, left, false, false},
        {wall, isolated, false, false}, {isolated, wall, false, true}, {obstacle, isolated, false, false},
        {outside, left, true, true},    {left, pastInner, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.IsNotReachable(c.a, c.b), c.notReachable) << c.a.x << "," << c.a.y << " " << c.b.x;
        EXPECT_EQ(grid.IsNotWalkable(c.a, c.b), c.notWalkable) << c.a.x << "," << c.a.y << " " << c.b.x;
        const int32_t i = grid.CellOf(c.a).index, j = grid.CellOf(c.b).index;
        if (grid.IsInsideInner(c.a) && grid.IsInsideInner(c.b)) {
            EXPECT_EQ(grid.IsNotReachableCell(i, j), c.notReachable);
            EXPECT_EQ(grid.IsOtherCoarseRegion(i, j), c.notWalkable);
        }
    }
    // Outside the grid a label reads as a wall's and a fine region as none.
    // (-5 truncates to column 0, inside the grid.)
    for (const Vector2 p : {Vector2{-15.0f, 15.0f}, Vector2{1e9f, 0.0f}, Vector2{std::nanf(""), 5.0f}}) {
        EXPECT_EQ(grid.CoarseRegionAt(p), kWallLabel);
        EXPECT_EQ(grid.FineRegionAt(p), kNoFineRegion);
    }
    for (const int32_t cell : {-1, 40, 1 << 30}) {
        EXPECT_EQ(grid.CoarseRegionOfCell(cell), kWallLabel);
        EXPECT_FALSE(grid.IsNotReachableCell(cell, grid.CellOf(isolated).index));
    }
}

TEST(RegionDataTest, MapWithoutOpenCells) {
    const Tiling grid(TestHeader(6, 5), std::vector<uint8_t>(30, 0x40), nullptr);
    const RegionData& regions = grid.Regions();
    EXPECT_EQ(regions.mainRegion, 0);
    EXPECT_EQ(regions.regionCount, 1u);
    ASSERT_EQ(regions.records.size(), 2u);
    EXPECT_EQ(regions.records[1].id, 1);
    EXPECT_EQ(regions.records[1].cellCount, 0);
    EXPECT_EQ(regions.predecessors, std::vector<uint16_t>(4, kNoRoute));
    EXPECT_EQ(grid.RegionPathLength(CellPoint(grid, 2, 2), CellPoint(grid, 3, 3)), kNoRouteLength);
}

TEST(RegionDataTest, FineRegionsCoverTheRoomsAndRecordTheirCells) {
    const Picture map = Draw(kRooms);
    const Tiling grid(TestHeader(map.width, map.height), map.tiles, nullptr);
    const RegionData& regions = grid.Regions();
    ASSERT_GT(regions.regionCount, 3u);
    ASSERT_EQ(regions.records.size(), regions.regionCount + 1);
    std::vector<int32_t> counted(regions.records.size(), 0);
    for (size_t cell = 0; cell < map.tiles.size(); ++cell) {
        const uint16_t region = regions.fine[cell];
        // Every open cell belongs to a region; no blocked cell does.
        EXPECT_EQ(region != 0, map.tiles[cell] == 0) << cell;
        ASSERT_LT(region, regions.records.size());
        ++counted[region];
    }
    for (uint32_t id = 1; id < regions.records.size(); ++id) {
        const RegionRecord& record = regions.records[id];
        EXPECT_EQ(record.id, id);
        EXPECT_EQ(record.cellCount, counted[id]) << id;
        if (record.cellCount > 0) {
            // The centre is a cell of the region, and its neighbours are other regions or walls.
            EXPECT_EQ(grid.FineRegionAt(record.centre), id);
            for (const int32_t neighbour : record.connections) {
                EXPECT_NE(neighbour, static_cast<int32_t>(id));
                EXPECT_LT(neighbour, static_cast<int32_t>(regions.records.size()));
            }
        }
    }
}

// The regions on the route from one region to another, the goal first and the start left out.
std::vector<uint16_t> RouteBack(const RegionData& regions, uint16_t from, uint16_t to) {
    std::vector<uint16_t> route;
    for (uint16_t at = to; at != from && at != kNoRoute && route.size() <= regions.RecordCount();
         at = regions.Predecessor(from, at)) {
        route.push_back(at);
    }
    return route;
}

TEST(RegionDataTest, RoutesAndCorridors) {
    const Picture map = Draw(kRooms);
    const Tiling grid(TestHeader(map.width, map.height), map.tiles, nullptr);
    const RegionData& regions = grid.Regions();
    const Vector2 west = CellPoint(grid, 2, 2), south = CellPoint(grid, 20, 10);

    // Within one region there is no route and no corridor.
    std::vector<Vector2> corridor = {Vector2{1.0f, 1.0f}};
    EXPECT_EQ(grid.RegionPathLength(west, CellPoint(grid, 2, 3)), kNoRouteLength);
    grid.RegionCorridor(west, CellPoint(grid, 2, 3), 0.0f, corridor);
    EXPECT_TRUE(corridor.empty());
    // The room behind the soft wall has no route; outside the grid there is none either.
    EXPECT_EQ(grid.RegionPathLength(west, south), kNoRouteLength);
    EXPECT_EQ(grid.RegionPathLength(west, Vector2{-50.0f, 0.0f}), kNoRouteLength);

    // The longest route between two regions.
    uint16_t from = 0, to = 0;
    for (uint16_t i = 1; i < regions.RecordCount(); ++i) {
        for (uint16_t j = 1; j < regions.RecordCount(); ++j) {
            if (regions.Predecessor(i, j) != kNoRoute &&
                RouteBack(regions, i, j).size() > RouteBack(regions, from, to).size()) {
                from = i;
                to = j;
            }
        }
    }
    const std::vector<uint16_t> route = RouteBack(regions, from, to);
    ASSERT_GE(route.size(), 2u);
    ASSERT_EQ(route.front(), to);
    const Vector2 start = regions.records[from].centre, goal = regions.records[to].centre;

    // Its length sums the distances from the start region's centre to each region along it.
    float expected = 0.0f;
    for (auto it = route.begin() + 1; it != route.end(); ++it) {
        expected += RegionCentreDistance(start, regions.records[*it].centre);
    }
    EXPECT_FLOAT_EQ(grid.RegionPathLength(start, goal), expected);

    // A limit past the whole sum leaves the corridor empty; a limit of 0 lists every region toward
    // the goal, the goal last.
    grid.RegionCorridor(start, goal, 1e9f, corridor);
    EXPECT_TRUE(corridor.empty());
    grid.RegionCorridor(start, goal, 0.0f, corridor);
    ASSERT_EQ(corridor.size(), route.size());
    EXPECT_EQ(corridor.back().x, goal.x);
    EXPECT_EQ(corridor.back().y, goal.y);
}

TEST(RegionDataTest, BlocksLoadAndSaveAgainByteForByte) {
    const Picture map = Draw(kRooms);
    const Tiling computed(TestHeader(map.width, map.height), map.tiles, nullptr);
    const std::vector<uint8_t> block = SavedBlock(computed);
    const RegionData& regions = computed.Regions();
    uint64_t expectedSize = 4 + 4 * map.tiles.size() + 4 + 2 * uint64_t{regions.RecordCount()} * regions.RecordCount();
    for (const RegionRecord& record : regions.records) {
        expectedSize += 18 + 4 * record.connections.size();
    }
    EXPECT_EQ(block.size(), expectedSize);

    MapHeader header = TestHeader(map.width, map.height);
    header.regionDataSize = static_cast<int32_t>(block.size());
    testing::EngineWideLog log;
    const Tiling loaded(header, map.tiles, block, nullptr);
    EXPECT_EQ(SavedBlock(loaded), block);
    EXPECT_TRUE(log.Lines().empty());
    // The full form carries neither the main region nor the distances.
    EXPECT_EQ(loaded.Regions().mainRegion, 0);
    EXPECT_TRUE(loaded.Regions().distance.empty());
    EXPECT_EQ(loaded.RegionPathLength(CellPoint(loaded, 2, 2), CellPoint(loaded, 21, 6)),
              computed.RegionPathLength(CellPoint(computed, 2, 2), CellPoint(computed, 21, 6)));

    // The short form (region count and fine map) saves as the full form of a fresh computation; a
    // block one byte longer is read as a full form, refused and computed.
    const size_t shortSize = 4 + 2 * map.tiles.size();
    for (const size_t size : {shortSize, shortSize + 1}) {
        std::vector<uint8_t> shortBlock(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(size));
        header.regionDataSize = static_cast<int32_t>(size);
        log.Clear();
        const Tiling fromShort(header, map.tiles, shortBlock, nullptr);
        EXPECT_EQ(SavedBlock(fromShort), block) << size;
        EXPECT_EQ(fromShort.Regions().mainRegion, regions.mainRegion) << size;
        EXPECT_EQ(fromShort.Regions().distance, regions.distance) << size;
        EXPECT_EQ(log.Count("does not fit"), size == shortSize ? 0u : 1u) << size;
    }
}

TEST(RegionDataTest, SavingRefusesAShortBuffer) {
    const Picture map = Draw(kRooms);
    const Tiling grid(TestHeader(map.width, map.height), map.tiles, nullptr);
    std::vector<uint8_t> buffer(grid.RegionDataSize() - 1, 0xa5);
    testing::EngineWideLog log;
    EXPECT_EQ(grid.SaveRegionData(buffer), 0u);
    EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), 0xa5));
    EXPECT_EQ(log.Count("buffer holds"), 1u);
}

// Blocks that do not fit the grid are refused and the regions computed; a cyclic route matrix
// cannot hang the route walks.
TEST(RegionDataTest, DamagedBlocks) {
    const Picture map = Draw(kRooms);
    const Tiling computed(TestHeader(map.width, map.height), map.tiles, nullptr);
    const std::vector<uint8_t> block = SavedBlock(computed);
    const size_t cells = map.tiles.size();
    const size_t countAt = 4 + 4 * cells;
    const uint32_t n = computed.Regions().RecordCount();
    const auto patchU32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    const auto patchU16 = [](std::vector<uint8_t> bytes, size_t at, uint16_t value) {
        std::memcpy(bytes.data() + at, &value, 2);
        return bytes;
    };
    const auto withExtraByte = [](std::vector<uint8_t> bytes) {
        bytes.push_back(0);
        return bytes;
    };
    const size_t firstRecord = countAt + 4 + 2 * n * n;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"a huge record count", patchU32(block, countAt, 0xffffu)},
        {"one record more", patchU32(block, countAt, n + 1)},
        {"no records", patchU32(block, countAt, 0)},
        {"a fine id past the records", patchU16(block, 4 + 2 * 30, static_cast<uint16_t>(n))},
        {"a route entry past the records", patchU16(block, countAt + 4 + 2 * 5, static_cast<uint16_t>(n + 3))},
        {"a record out of order", patchU16(block, firstRecord, 7)},
        // Record 0 has no connections; record 1's first follows its fixed part.
        {"a connection past the records", patchU32(block, firstRecord + 18 + 18, n)},
        {"a cut block", std::vector<uint8_t>(block.begin(), block.end() - 3)},
        {"a block with bytes left over", withExtraByte(block)},
        {"an empty block", {}},
    };
    for (const auto& c : refused) {
        const std::vector<uint8_t>& bytes = c.bytes;
        MapHeader header = TestHeader(map.width, map.height);
        header.regionDataSize = bytes.empty() ? -1 : static_cast<int32_t>(bytes.size());
        testing::EngineWideLog log;
        const Tiling grid(header, map.tiles, bytes, nullptr);
        EXPECT_EQ(log.Count("does not fit"), 1u) << c.name;
        EXPECT_EQ(SavedBlock(grid), block) << c.name;
    }

    // Routes that lead round in circles end after as many steps as there are regions.
    const uint16_t from = computed.FineRegionAt(CellPoint(computed, 2, 2));
    const uint16_t to = computed.FineRegionAt(CellPoint(computed, 21, 6));
    const uint16_t other = static_cast<uint16_t>(from == 1 || to == 1 ? (from == 2 || to == 2 ? 3 : 2) : 1);
    const size_t matrixAt = countAt + 4;
    std::vector<uint8_t> cyclic = patchU16(block, matrixAt + 2 * (from * n + to), other);
    cyclic = patchU16(cyclic, matrixAt + 2 * (from * n + other), to);
    cyclic = patchU16(cyclic, matrixAt + 2 * (to * n + from), other);
    cyclic = patchU16(cyclic, matrixAt + 2 * (to * n + other), from);
    MapHeader header = TestHeader(map.width, map.height);
    header.regionDataSize = static_cast<int32_t>(cyclic.size());
    const Tiling looped(header, map.tiles, cyclic, nullptr);
    EXPECT_LT(looped.RegionPathLength(CellPoint(looped, 2, 2), CellPoint(looped, 21, 6)), kNoRouteLength);
    std::vector<Vector2> corridor;
    looped.RegionCorridor(CellPoint(looped, 2, 2), CellPoint(looped, 21, 6), 0.0f, corridor);
    EXPECT_LE(corridor.size(), n);
}

// Random damage to saved blocks: every one loads or is refused, and the queries stay in bounds.
TEST(RegionDataTest, MutatedBlocksRunClean) {
    const Picture map = Draw(kRooms);
    const Tiling computed(TestHeader(map.width, map.height), map.tiles, nullptr);
    const std::vector<uint8_t> block = SavedBlock(computed);
    std::mt19937 random(143);
    testing::EngineWideLog log;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = block;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) {
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        }
        if (round % 5 == 0) {
            bytes.resize(random() % bytes.size());
        }
        MapHeader header = TestHeader(map.width, map.height);
        header.regionDataSize = bytes.empty() ? -1 : static_cast<int32_t>(bytes.size());
        const Tiling grid(header, map.tiles, bytes, nullptr);
        std::vector<Vector2> corridor;
        for (int query = 0; query < 20; ++query) {
            const Vector2 a = CellPoint(grid, static_cast<int32_t>(random() % 32), static_cast<int32_t>(random() % 13));
            const Vector2 b = CellPoint(grid, static_cast<int32_t>(random() % 32), static_cast<int32_t>(random() % 13));
            grid.RegionPathLength(a, b);
            grid.RegionCorridor(a, b, 10.0f, corridor);
            grid.IsNotReachable(a, b);
        }
        std::vector<uint8_t> saved(grid.RegionDataSize());
        EXPECT_EQ(grid.SaveRegionData(saved), saved.size());
    }
}

// Grids sharing their regions see the coarse labels a new layer gives them.
TEST(RegionDataTest, RelabellingReachesSharingGrids) {
    const Picture map = Draw({"##########", "#........#", "#........#", "#........#", "##########"});
    Tiling grid(TestHeader(map.width, map.height), map.tiles, nullptr);
    const Tiling copy(TestHeader(map.width, map.height), nullptr, grid);
    const Vector2 west = CellPoint(grid, 1, 2), east = CellPoint(grid, 8, 2);
    EXPECT_FALSE(copy.IsNotReachable(west, east));
    // A column of obstacles of the second kind splits the room in two connected regions; connected
    // regions stay compatible, so compare the labels themselves.
    for (int32_t row = 1; row <= 3; ++row) {
        grid.StampCircle(0, CellPoint(grid, 5, row), -4.0f, true);
    }
    grid.SelectLayer(0);
    grid.ComputeCoarseRegions();
    EXPECT_NE(copy.CoarseRegionAt(west), copy.CoarseRegionAt(east));
    EXPECT_EQ(copy.CoarseRegionAt(CellPoint(grid, 5, 2)), kBlockedLabel);
    EXPECT_TRUE(copy.IsNotWalkable(west, east));
}

// More regions than the labels hold: the rest share the last label, a connected one, never a blocked or
// isolated one, and the build says so once.
TEST(RegionDataTest, CoarseLabelsPastTheLastId) {
    constexpr int32_t kSide = 400;
    std::vector<uint8_t> tiles(kSide * kSide, 0x40);
    for (int32_t row = 1; row < kSide - 1; row += 2) {
        for (int32_t column = 1; column < kSide - 1; column += 2) {
            tiles[row * kSide + column] = 0;
        }
    }
    testing::EngineWideLog log;
    const Tiling grid(TestHeader(kSide, kSide), tiles, nullptr);
    EXPECT_EQ(log.Count("Too many coarse regions"), 1u);
    const std::vector<uint16_t>& labels = grid.Regions().coarse;
    uint16_t highest = 0;
    for (size_t cell = 0; cell < tiles.size(); ++cell) {
        if (tiles[cell] == 0) {
            EXPECT_LT(labels[cell], kBlockedLabel) << cell;
            highest = std::max(highest, labels[cell]);
        }
    }
    EXPECT_EQ(highest, 0x7ffd);
}

}  // namespace
}  // namespace zubo::game
