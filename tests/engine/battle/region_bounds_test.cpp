// Maps made to cost: grids whose fine regions number in the thousands, long corridors the regions
// grow through a ring at a time, and region blocks that claim more regions than the grid has
// cells. Each loads within the program's memory ceiling and answers its routes as the all-pairs
// relaxation does.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/region_data.h"
#include "engine/battle/tiling.h"
#include "scenarios/test_maps.h"
#include "scenarios/tiling_support.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
namespace {

using testing::TestHeader;

constexpr uint8_t kWall = 0x80;

// The route table as the all-pairs relaxation over the connections makes it: every pair of
// regions, every region between them in turn.
std::vector<uint16_t> RelaxedRoutes(const RegionData& regions) {
    const size_t n = regions.records.size();
    std::vector<float> distances(n * n, std::numeric_limits<float>::max());
    std::vector<uint16_t> routes(n * n, kNoRoute);
    for (size_t i = 1; i < n; ++i) {
        distances[i * n + i] = 0.0f;
        for (const int32_t j : regions.records[i].connections) {
            if (j > 0 && static_cast<size_t>(j) < n) {
                distances[i * n + j] = RegionCentreDistance(regions.records[i].centre, regions.records[j].centre);
                routes[i * n + j] = static_cast<uint16_t>(i);
            }
        }
    }
    for (size_t k = 0; k < n; ++k) {
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                const float through = distances[i * n + k] + distances[k * n + j];
                if (through < distances[i * n + j]) {
                    distances[i * n + j] = through;
                    routes[i * n + j] = routes[k * n + j];
                }
            }
        }
    }
    return routes;
}

// Answers how many routes the table holds.
size_t ExpectRelaxedRoutes(const RegionData& regions, const char* name) {
    const std::vector<uint16_t> expected = RelaxedRoutes(regions);
    const uint32_t n = regions.RecordCount();
    size_t routes = 0;
    for (uint32_t from = 0; from < n; ++from) {
        for (uint32_t to = 0; to < n; ++to) {
            EXPECT_EQ(regions.Predecessor(static_cast<uint16_t>(from), static_cast<uint16_t>(to)),
                      expected[from * n + to])
                << name << ": " << from << " -> " << to;
            routes += expected[from * n + to] != kNoRoute ? 1 : 0;
        }
    }
    return routes;
}

// Rooms of random sizes behind walls, each wall with a door carved once all stand, the outer ring
// walled.
std::vector<uint8_t> RandomRooms(int32_t width, int32_t height, std::mt19937& random) {
    std::vector<uint8_t> cells(static_cast<size_t>(width * height), 0);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            if (row == 0 || column == 0 || row == height - 1 || column == width - 1) {
                cells[row * width + column] = kWall;
            }
        }
    }
    std::vector<int32_t> doors;
    for (int wall = 0; wall < 8; ++wall) {
        const bool across = random() % 2 == 0;
        const int32_t length = across ? width : height;
        const int32_t at = 3 + static_cast<int32_t>(random() % static_cast<uint32_t>((across ? height : width) - 6));
        for (int32_t along = 1; along < length - 1; ++along) {
            cells[across ? at * width + along : along * width + at] = kWall;
        }
        for (int door = 0; door < 2; ++door) {
            const int32_t along = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(length - 2));
            doors.push_back(across ? at * width + along : along * width + at);
        }
    }
    for (const int32_t door : doors) {
        cells[door] = 0;
    }
    return cells;
}

// Square rooms of the given side in rows and columns, one wall between neighbours with a door in
// its middle: a region a room, joined to its neighbours.
std::vector<uint8_t> RoomGrid(int32_t rooms, int32_t side) {
    const int32_t width = rooms * (side + 1) + 1;
    std::vector<uint8_t> cells(static_cast<size_t>(width * width), 0);
    for (int32_t row = 0; row < width; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            const bool rowWall = row % (side + 1) == 0, columnWall = column % (side + 1) == 0;
            const bool edge = row == 0 || column == 0 || row == width - 1 || column == width - 1;
            const bool door = !edge && (rowWall != columnWall) &&
                              (rowWall ? column % (side + 1) : row % (side + 1)) == (side + 1) / 2;
            cells[row * width + column] = (rowWall || columnWall) && !door ? kWall : 0;
        }
    }
    return cells;
}

// A checkerboard of single open cells beside one open square: the square gives the clearance its
// levels, and every cell of the board becomes a region of its own.
std::vector<uint8_t> Checkerboard(int32_t width, int32_t height, int32_t square) {
    std::vector<uint8_t> cells(static_cast<size_t>(width * height), kWall);
    for (int32_t row = 1; row < height - 1; ++row) {
        for (int32_t column = 1; column < width - 1; ++column) {
            const bool inSquare = row <= square && column <= square;
            cells[row * width + column] = inSquare || (row + column) % 2 == 0 ? 0 : kWall;
        }
    }
    return cells;
}

// An open room whose one door leads into a corridor winding through the rest of the grid, one
// cell wide: the room's region grows along it one cell a pass.
std::vector<uint8_t> RoomAndCorridor(int32_t width, int32_t height, int32_t room) {
    std::vector<uint8_t> cells(static_cast<size_t>(width * height), kWall);
    for (int32_t row = 1; row <= room; ++row) {
        for (int32_t column = 1; column <= room; ++column) {
            cells[row * width + column] = 0;
        }
    }
    // Serpentine rows two apart, joined at alternate ends, from the room's door.
    cells[1 * width + room + 1] = 0;
    for (int32_t row = 1; row < height - 1; row += 2) {
        for (int32_t column = room + 1; column < width - 1; ++column) {
            cells[row * width + column] = 0;
        }
        if (row + 2 < height - 1) {
            const int32_t joint = (row / 2) % 2 == 0 ? width - 2 : room + 1;
            cells[(row + 1) * width + joint] = 0;
        }
    }
    return cells;
}

TEST(RegionBoundsTest, RoutesAreTheAllPairsRelaxations) {
    std::mt19937 random(152);
    size_t routes = 0;
    for (int map = 0; map < 8; ++map) {
        const int32_t width = 40 + static_cast<int32_t>(random() % 30);
        const int32_t height = 30 + static_cast<int32_t>(random() % 30);
        const Tiling grid(TestHeader(width, height), RandomRooms(width, height, random), nullptr);
        // Small partitions keep the whole table.
        EXPECT_FALSE(grid.Regions().predecessors.empty());
        routes += ExpectRelaxedRoutes(grid.Regions(), "rooms");
        // Rows found one at a time, as for a partition too large for its table, answer alike.
        RegionData rows;
        rows.records = grid.Regions().records;
        rows.PrepareRoutes(0);
        EXPECT_TRUE(rows.predecessors.empty());
        ExpectRelaxedRoutes(rows, "rows");
    }
    EXPECT_GT(routes, 200u);
    // 576 rooms of 9 x 9 cells on 58,000 cells leave the table out on their own.
    constexpr int32_t kRooms = 24, kSide = 9;
    const int32_t width = kRooms * (kSide + 1) + 1;
    const Tiling grid(TestHeader(width, width), RoomGrid(kRooms, kSide), nullptr);
    EXPECT_GE(grid.Regions().RecordCount(), 576u);
    EXPECT_TRUE(grid.Regions().predecessors.empty());
    const uint16_t corner = grid.FineRegionAt(grid.CellCenter(5, 5));
    const uint16_t far = grid.FineRegionAt(grid.CellCenter(width - 6, width - 6));
    // Corner to corner crosses 46 doors into 46 rooms.
    std::vector<Vector2> corridor;
    grid.RegionCorridor(grid.CellCenter(5, 5), grid.CellCenter(width - 6, width - 6), 0.0f, corridor);
    EXPECT_GE(corridor.size(), 46u);
    EXPECT_NE(grid.Regions().Predecessor(corner, far), kNoRoute);
}

// A board of 250,000 cells: some 124,000 single-cell regions would ask for 60 GB of table, but the
// ids stop at 65,534 (the rest keep none, as for any map past them) and routes come a row at a time.
TEST(RegionBoundsTest, ABoardOfSingleCellRegionsLoads) {
    constexpr int32_t kSide = 500;
    testing::EngineWideLog log;
    const Tiling grid(TestHeader(kSide, kSide), Checkerboard(kSide, kSide, 20), nullptr);
    const RegionData& regions = grid.Regions();
    EXPECT_EQ(regions.regionCount, 0xffffu);
    EXPECT_EQ(log.Count("Too many fine regions"), 1u);
    EXPECT_TRUE(regions.predecessors.empty());
    // Neighbours on the board meet only at corners: no route leaves a cell of it.
    const Vector2 cell = grid.CellCenter(101, 101);
    EXPECT_EQ(grid.RegionPathLength(cell, grid.CellCenter(103, 101)), std::numeric_limits<float>::max());
    // The whole table, written out, is row after row of what the routes answer.
    EXPECT_EQ(
        grid.RegionDataSize(),
        4 + 4 * uint64_t{kSide * kSide} + 4 + 2 * uint64_t{regions.RecordCount()} * regions.RecordCount() + [&] {
            uint64_t records = 0;
            for (const RegionRecord& record : regions.records) {
                records += 18 + 4 * record.connections.size();
            }
            return records;
        }());
}

// A room whose region grows into a corridor of 29,000 cells: a ring a pass, each pass looking only
// at the cells next to the last ring.
TEST(RegionBoundsTest, ALongCorridorFillsFromItsRoom) {
    constexpr int32_t kWidth = 400, kHeight = 160, kRoom = 30;
    const std::vector<uint8_t> cells = RoomAndCorridor(kWidth, kHeight, kRoom);
    const Tiling grid(TestHeader(kWidth, kHeight), cells, nullptr);
    const RegionData& regions = grid.Regions();
    // The corridor is the room's: one region holds the corridor's far end and the door.
    const uint16_t door = regions.fine[1 * kWidth + kRoom + 1];
    EXPECT_NE(door, 0);
    int32_t corridorCells = 0;
    for (int32_t index = 0; index < kWidth * kHeight; ++index) {
        if (cells[index] == 0 && index % kWidth > kRoom) {
            ++corridorCells;
            EXPECT_EQ(regions.fine[index], door) << index;
        }
    }
    EXPECT_GT(corridorCells, 29000);
}

// A map of 2,500 cells whose short-form block claims 4,000 regions (and one claiming more ids than
// cells in its full form) is refused and its regions computed.
TEST(RegionBoundsTest, BlocksClaimingMoreRegionsThanCellsAreRefused) {
    constexpr int32_t kSide = 50;
    std::mt19937 random(4000);
    const std::vector<uint8_t> cells = RandomRooms(kSide, kSide, random);
    const Tiling computed(TestHeader(kSide, kSide), cells, nullptr);
    std::vector<uint8_t> shortBlock(4 + 2 * cells.size(), 0);
    const uint32_t claimed = 4000;
    std::memcpy(shortBlock.data(), &claimed, 4);
    for (size_t cell = 0; cell < cells.size(); ++cell) {
        const uint16_t id = static_cast<uint16_t>(cell % claimed);
        std::memcpy(shortBlock.data() + 4 + 2 * cell, &id, 2);
    }
    std::vector<uint8_t> fullBlock(computed.RegionDataSize());
    computed.SaveRegionData(fullBlock);
    const uint32_t tooMany = static_cast<uint32_t>(cells.size()) + 2;
    std::memcpy(fullBlock.data(), &tooMany, 4);
    for (const std::vector<uint8_t>* block : {&shortBlock, &fullBlock}) {
        // A map without a region block, the block appended.
        const std::vector<uint8_t> file = testing::MapFileWith(kSide, kSide, 10, cells);
        MapHeader header;
        std::memcpy(&header, file.data(), sizeof(header));
        header.regionDataSize = static_cast<int32_t>(block->size());
        std::vector<uint8_t> bytes(file);
        std::memcpy(bytes.data(), &header, sizeof(header));
        bytes.insert(bytes.end(), block->begin(), block->end());
        testing::EngineWideLog log;
        BattleField field("claims", bytes, 0, {});
        ASSERT_TRUE(field.Initialized());
        EXPECT_EQ(log.Count("does not fit"), 1u);
        EXPECT_EQ(field.Grid()->Regions().regionCount, computed.Regions().regionCount);
        EXPECT_EQ(field.Grid()->Regions().fine, computed.Regions().fine);
    }
}

}  // namespace
}  // namespace zubo::game
