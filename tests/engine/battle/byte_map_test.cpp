#include "engine/battle/byte_map.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "scenarios/tiling_support.h"

namespace zubo::game {
namespace {

using zubo::testing::TestHeader;

// A 4 x 2 map of 10-unit cells from (100, 200), with byte grids of their own sizes over it.
MapHeader ByteMapHeader(int32_t terrainWidth, int32_t terrainHeight, int32_t strategyWidth, int32_t strategyHeight) {
    MapHeader header = TestHeader(4, 2, 10, 100, 200);
    header.terrainWidth = terrainWidth;
    header.terrainHeight = terrainHeight;
    header.strategyWidth = strategyWidth;
    header.strategyHeight = strategyHeight;
    return header;
}

TEST(ByteMapTest, StrategyClassification) {
    const MapHeader header = ByteMapHeader(0, 0, 4, 1);
    const std::vector<uint8_t> cells = {0xe0, 0x60, 0x20, 0x1f};
    const StrategyMap strategy(header, cells);
    const uint8_t expected[] = {1, 2, 3, 0};
    for (int32_t column = 0; column < 4; ++column) {
        const Vector2 position{105.0f + 10.0f * column, 205.0f};
        EXPECT_EQ(strategy.GetCell(position), expected[column]) << column;
        EXPECT_EQ(strategy.DescribeCell(position), std::to_string(expected[column]));
    }
    EXPECT_EQ(strategy.GetMemoryUsed(), 4u + 32u);
}

TEST(ByteMapTest, TerrainBitsAndTags) {
    const MapHeader header = ByteMapHeader(2, 2, 0, 0);
    const std::vector<uint8_t> cells = {0x2c, 0x00, 0x10, 0x01};
    const TerrainMap terrain(header, cells);
    const struct {
        Vector2 position;
        uint8_t cell;
        const char* text;
    } cases[] = {
        {{110.0f, 205.0f}, 0x2c, "[Snow][Grass][Highland]"},
        {{130.0f, 205.0f}, 0x00, "Default"},
        {{110.0f, 215.0f}, 0x10, "[Blocker]"},
        {{139.0f, 219.0f}, 0x01, ""},
        // Up to one cell left of or below the minimum corner still reads column or row 0.
        {{81.0f, 205.0f}, 0x2c, "[Snow][Grass][Highland]"},
        {{110.0f, 191.0f}, 0x2c, "[Snow][Grass][Highland]"},
        {{79.0f, 205.0f}, 0x00, "Default"},
        {{140.0f, 205.0f}, 0x00, "Default"},
        {{std::numeric_limits<float>::quiet_NaN(), 205.0f}, 0x00, "Default"},
        {{std::numeric_limits<float>::infinity(), 205.0f}, 0x00, "Default"},
        {{110.0f, -3e38f}, 0x00, "Default"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terrain.GetCell(c.position), c.cell) << c.position.x << ", " << c.position.y;
        EXPECT_EQ(terrain.DescribeCell(c.position), c.text) << c.position.x << ", " << c.position.y;
    }
}

// A grid of size 0 is one 0 byte; a map whose bounds have no extent has infinite scales, and
// every look-up lies outside.
TEST(ByteMapTest, EmptyGridsAndFlatBounds) {
    const StrategyMap empty(ByteMapHeader(3, 3, 0, 5), std::vector<uint8_t>(15, 0xff));
    EXPECT_EQ(empty.Width(), 1);
    EXPECT_EQ(empty.Height(), 1);
    EXPECT_EQ(empty.GetCell({100.0f, 200.0f}), 0);
    EXPECT_EQ(empty.GetMemoryUsed(), 33u);

    MapHeader flat = ByteMapHeader(2, 2, 2, 2);
    flat.maxX = flat.minX;
    flat.maxY = flat.minY;
    const TerrainMap terrain(flat, std::vector<uint8_t>(4, 0x08));
    for (const Vector2 position : {Vector2{100.0f, 200.0f}, Vector2{100.5f, 200.5f}, Vector2{99.0f, 199.0f}}) {
        EXPECT_EQ(terrain.GetCell(position), 0) << position.x;
        EXPECT_EQ(terrain.DescribeCell(position), "Default");
    }
    // Bounds at the ends of the integer range do not overflow.
    MapHeader wide = ByteMapHeader(2, 2, 2, 2);
    wide.minX = INT32_MIN;
    wide.maxX = INT32_MAX;
    const TerrainMap wideTerrain(wide, std::vector<uint8_t>(4, 0x04));
    EXPECT_EQ(wideTerrain.GetCell({0.0f, 205.0f}), 0x04);
}

}  // namespace
}  // namespace zubo::game
