#include "engine/battle/field_of_vision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <random>
#include <vector>

#include "engine/battle/byte_map.h"
#include "engine/battle/sight_blocker_iterator.h"
#include "scenarios/tiling_support.h"

namespace zubo::game {
namespace {

using zubo::testing::TestHeader;

class FixedClock : public IVisionClock {
public:
    uint32_t ElapsedTime() const override { return time; }
    int32_t SightHeightThreshold() const override { return threshold; }
    uint32_t time = 1000;
    int32_t threshold = 50;
};

std::vector<uint8_t> HeightBytes(const std::vector<int16_t>& heights) {
    std::vector<uint8_t> bytes;
    for (const int16_t height : heights) {
        bytes.push_back(static_cast<uint8_t>(height));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(height) >> 8));
    }
    return bytes;
}

// A vision grid of width x height cells of 10 units from the origin, version 6.
MapHeader VisionHeader(int32_t width, int32_t height, int16_t minHeight = -100, int32_t version = 6) {
    MapHeader header = TestHeader(width, height, 10);
    header.version = version;
    header.heightCellSize = 10.0f;
    header.heightWidth = width;
    header.heightHeight = height;
    header.minHeight = minHeight;
    header.maxHeight = 1000;
    return header;
}

struct Vision {
    explicit Vision(int32_t width = 10, int32_t height = 10, std::vector<int16_t> heights = {})
        : field(VisionHeader(width, height), HeightBytes(heights), clock) {}
    FixedClock clock;
    FieldOfVision field;
};

SightViewer OwnSight(Vector2 position, float range, int32_t faction) { return {position, range, faction, true}; }

SightViewer Faction(int32_t faction) { return {{0.0f, 0.0f}, 0.0f, faction, false}; }

TEST(FieldOfVisionTest, HeightsScalesAndSizes) {
    const struct {
        int32_t version;
        float scale;
    } versions[] = {{4, 1.0f}, {5, 0.1f}, {6, 0.1f}};
    for (const auto& v : versions) {
        FixedClock clock;
        const MapHeader header = VisionHeader(3, 2, -100, v.version);
        const FieldOfVision field(header, HeightBytes({-10000, 40, 70, 20, -5, 90}), clock);
        EXPECT_EQ(field.HeightScale(), v.scale);
        EXPECT_EQ(field.GetCellHeight({15.0f, 5.0f}), 40.0f * v.scale) << v.version;
        if (v.version < 6) {
            // Computed over the base heights, the no-data value left out.
            EXPECT_EQ(field.MinimumHeight(), -5);
            EXPECT_EQ(field.MaximumHeight(), 90);
        } else {
            EXPECT_EQ(field.MinimumHeight(), -100);
            EXPECT_EQ(field.MaximumHeight(), 1000);
        }
    }
    FixedClock clock;
    const FieldOfVision empty(VisionHeader(0, 7), HeightBytes({55}), clock);
    EXPECT_EQ(empty.Width(), 1);
    EXPECT_EQ(empty.Height(), 1);
    EXPECT_EQ(empty.GetCellHeight({5.0f, 5.0f}), 0.0f);
}

TEST(FieldOfVisionTest, InterpolatedHeight) {
    // 4 x 4 heights, row-major; the minimum height is 10.
    std::vector<int16_t> heights = {0, 0,   0,   0,  //
                                    0, 100, 200, 0,  //
                                    0, 300, 10,  0,  //
                                    0, 0,   0,   0};
    FixedClock clock;
    const FieldOfVision field(VisionHeader(4, 4, 10), HeightBytes(heights), clock);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Vector2 position;
        float height;
    } cases[] = {
        {{15.0f, 15.0f}, 10.0f},  // a centre: its own height
        {{20.0f, 15.0f}, 15.0f},  // halfway to (2, 1) in x
        // (2, 2) holds the minimum height: like a no-data cell, it takes the largest of the four.
        {{17.5f, 17.5f}, (125.0f + (300.0f - 125.0f) * 0.25f) * 0.1f},
        {{22.5f, 22.5f}, (300.0f + (175.0f - 300.0f) * 0.25f) * 0.1f},
        {{5.0f, 5.0f}, 0.0f},  // the outer ring: the cell's own height
        {{39.0f, 25.0f}, 0.0f},
        {{-11.0f, 5.0f}, -10000.0f},  // outside
        {{40.0f, 5.0f}, -10000.0f},
        {{nan, 5.0f}, -10000.0f},
        {{3e38f, 3e38f}, -10000.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(field.GetHeight(c.position), c.height) << c.position.x << ", " << c.position.y;
    }
    EXPECT_FLOAT_EQ(field.GetHeight({25.0f, 25.0f}), 1.0f);  // all four at or below the minimum
    EXPECT_FLOAT_EQ(field.GetCellHeight({25.0f, 25.0f}), 1.0f);
    EXPECT_EQ(field.GetCellHeight({-0.5f, 5.0f}), 0.0f);  // -0.05 cells truncates to column 0
}

TEST(FieldOfVisionTest, OwnLineOfSight) {
    Vision vision(10, 10);
    vision.field.SwitchFactionSightSharing(1, false);
    auto& sight = vision.field.MutableLayers().sightHeights;
    sight[5 * 10 + 5] = 60;  // a wall at (5, 5), above the eye height of 50
    sight[2 * 10 + 7] = 50;  // as high as the eye: no block
    const struct {
        Vector2 viewer;
        Vector2 target;
        float range;
        bool seen;
    } cases[] = {
        {{55.0f, 15.0f}, {52.0f, 18.0f}, 100.0f, true},   // one cell
        {{55.0f, 15.0f}, {52.0f, 18.0f}, 1.0f, false},    // out of range
        {{55.0f, 15.0f}, {55.0f, 85.0f}, 100.0f, false},  // same column through the wall
        {{15.0f, 55.0f}, {85.0f, 55.0f}, 100.0f, false},  // same row through the wall
        {{45.0f, 15.0f}, {95.0f, 25.0f}, 100.0f, true},   // past the low cell
        {{35.0f, 35.0f}, {75.0f, 75.0f}, 100.0f, false},  // the diagonal meets the wall
        {{35.0f, 75.0f}, {75.0f, 35.0f}, 100.0f, false},  // the other diagonal crosses (5, 5) too
        {{15.0f, 35.0f}, {85.0f, 45.0f}, 100.0f, true},   // passes below the wall
        {{55.0f, 65.0f}, {55.0f, 55.0f}, 100.0f, true},   // neither end's own cell is tested
        {{55.0f, 45.0f}, {55.0f, 75.0f}, 100.0f, false},
        {{-15.0f, 15.0f}, {15.0f, 15.0f}, 100.0f, false},  // the viewer is off the grid
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vision.field.IsVisible(c.target, true, OwnSight(c.viewer, c.range, 1)), c.seen)
            << c.viewer.x << "," << c.viewer.y << " -> " << c.target.x << "," << c.target.y;
    }
    // With sharing on (the default 0xFF) the own walk never runs: faction layers decide.
    vision.field.SwitchFactionSightSharing(1, true);
    EXPECT_EQ(vision.field.SharingByte(), 0xff);
    EXPECT_FALSE(vision.field.IsVisible({52.0f, 18.0f}, false, OwnSight({55.0f, 15.0f}, 100.0f, 1)));
}

TEST(FieldOfVisionTest, TerrainVisionEyeHeightFollowsTheGround) {
    std::vector<int16_t> heights(100, 1000);  // 100 world units of ground everywhere
    Vision vision(10, 10, heights);
    vision.field.SwitchFactionSightSharing(0, false);
    vision.field.MutableLayers().sightHeights[5 * 10 + 3] = 120;
    const SightViewer viewer = OwnSight({15.0f, 55.0f}, 200.0f, 0);
    // Mode 1 (plain): the eye is the threshold alone, 50, and 120 blocks.
    EXPECT_FALSE(vision.field.IsVisible({85.0f, 55.0f}, false, viewer));
    // Mode 0: the ground goes into every sight height and into the eye (100 + 50).
    vision.field.SwitchTerrainVision(kTerrainVisionGround);
    EXPECT_EQ(vision.field.CellLayers().sightHeights[5 * 10 + 3], 220);
    EXPECT_EQ(vision.field.CellLayers().sightHeights[0], 100);
    EXPECT_FALSE(vision.field.IsVisible({85.0f, 55.0f}, false, viewer));
    vision.clock.threshold = 130;
    EXPECT_TRUE(vision.field.IsVisible({85.0f, 55.0f}, false, viewer));
}

// Mode changes there and back restore every sight height.
TEST(FieldOfVisionTest, TerrainVisionModesRoundTrip) {
    std::vector<int16_t> heights(25);
    for (size_t i = 0; i < heights.size(); ++i) {
        heights[i] = static_cast<int16_t>(i * 37 - 200);
    }
    Vision vision(5, 5, heights);
    auto& layers = vision.field.MutableLayers();
    for (size_t i = 0; i < 25; ++i) {
        layers.sightHeights[i] = static_cast<int16_t>(i * 3);
        layers.alternateSightHeights[i] = static_cast<int16_t>(i * 5 + 7);
    }
    const std::vector<int16_t> plain = layers.sightHeights;
    const int32_t paths[][4] = {{0, 1, -1, -1}, {2, 1, -1, -1}, {0, 2, 0, 1}, {2, 0, 2, 1}, {1, 1, 1, 1}};
    for (const auto& path : paths) {
        for (const int32_t mode : path) {
            if (mode >= 0) {
                vision.field.SwitchTerrainVision(mode);
            }
        }
        EXPECT_EQ(vision.field.TerrainVisionMode(), 1);
        if (path[0] == 2) {
            // Going back to 1 from 2 clears the sight heights.
            EXPECT_TRUE(std::ranges::all_of(vision.field.CellLayers().sightHeights, [](int16_t h) { return h == 0; }));
            layers.sightHeights = plain;
        } else {
            EXPECT_EQ(vision.field.CellLayers().sightHeights, plain);
        }
    }
    vision.field.SwitchTerrainVision(2);
    EXPECT_EQ(vision.field.CellLayers().sightHeights, layers.alternateSightHeights);
}

TEST(FieldOfVisionTest, SpotsGrassAndStaticMasks) {
    Vision vision(12, 12);
    const Vector2 target{55.0f, 55.0f};
    EXPECT_FALSE(vision.field.IsVisible(target, false, Faction(2)));
    // A spot that is not permanent keeps a record and changes no answer.
    EXPECT_TRUE(vision.field.AddSightSpot(target, 40.0f, 2, false, false, true, false, 100, 7));
    EXPECT_EQ(vision.field.SpotRecordCount(), 1u);
    EXPECT_FALSE(vision.field.IsVisible(target, false, Faction(2)));
    // A permanent spot paints at once.
    EXPECT_TRUE(vision.field.AddSightSpot(target, 20.0f, 2, false, false, true, true, 100, 8));
    EXPECT_EQ(vision.field.SpotRecordCount(), 2u);
    EXPECT_TRUE(vision.field.IsVisible(target, false, Faction(2)));
    EXPECT_FALSE(vision.field.IsVisible(target, true, Faction(2)));  // invisible: needs true sight too
    EXPECT_FALSE(vision.field.IsVisible(target, false, Faction(1)));
    for (const int32_t faction : {-1, 8, 40, INT32_MIN}) {
        EXPECT_FALSE(vision.field.IsVisible(target, false, Faction(faction))) << faction;
    }
    // Its cell already holds the whole mask: true, and no record.
    EXPECT_TRUE(vision.field.AddSightSpot({52.0f, 52.0f}, 5.0f, 2, false, false, true, true, 100, 9));
    EXPECT_EQ(vision.field.SpotRecordCount(), 2u);
    // Off the grid: false.
    EXPECT_FALSE(vision.field.AddSightSpot({-15.0f, 5.0f}, 5.0f, 2, false, false, true, true, 100, 10));
    // Grass hides a target from the faction, painted spots around it or not...
    vision.field.MutableLayers().grass[0][5 * 12 + 5] = 9;
    EXPECT_EQ(vision.field.GetGrassId(target), 9);
    EXPECT_FALSE(vision.field.IsVisible(target, false, Faction(2)));
    // ...unless the static masks cover its cell.
    vision.field.MutableLayers().staticMasks[1][5 * 12 + 5] = 0x04;
    EXPECT_TRUE(vision.field.IsVisible(target, false, Faction(2)));
    EXPECT_EQ(vision.field.DescribeCell(target),
              "(5, 5) = 0x04, h = 0, trees = 0, region id = 9\nfaction 0: No\nfaction 1: No\nfaction 2: Yes\n"
              "faction 3: No");
    EXPECT_EQ(vision.field.DescribeCell({-11.0f, 5.0f}), "");
    EXPECT_EQ(vision.field.Describe(), "sight spots = 2, blockers = 0, regions = 0");
    EXPECT_EQ(vision.field.GetMemoryUsed(), 172u + 17u * 144u + 24u * 2u);
}

TEST(FieldOfVisionTest, SharedSpotsCarryTheOtherFactions) {
    Vision vision(8, 8);
    vision.field.SetSightSharingBetweenFactions(1, 1, true);  // the same faction: nothing
    vision.field.SetSightSharingBetweenFactions(1, 3, true);
    vision.field.AddSightSpot({35.0f, 35.0f}, 15.0f, 1, true, false, true, true, 0, 1);
    EXPECT_EQ(vision.field.CellLayers().spotMasks[3 * 8 + 3], 0x22 | 0x88);
    vision.field.SetSightSharingBetweenFactions(1, 3, false);
    vision.field.AddSightSpot({15.0f, 15.0f}, 1.0f, 1, false, false, true, true, 0, 2);
    EXPECT_EQ(vision.field.CellLayers().spotMasks[1 * 8 + 1], 0x02);
    vision.field.RemoveSightSpot(1);  // expires the record; painted bits stay
    EXPECT_EQ(vision.field.CellLayers().spotMasks[3 * 8 + 3], 0x22 | 0x88);
}

// Permanent spots paint only cells of the grid, whatever their radius.
TEST(FieldOfVisionTest, HugeSpotsPaintOnlyTheGrid) {
    const float radii[] = {1e6f, 3e38f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (const float radius : radii) {
        Vision vision(6, 5);
        EXPECT_TRUE(vision.field.AddSightSpot({25.0f, 25.0f}, radius, 0, false, false, true, true, 0, 1));
        const auto& masks = vision.field.CellLayers().spotMasks;
        const size_t painted = static_cast<size_t>(std::ranges::count(masks, 0x01));
        EXPECT_TRUE(painted == masks.size() || (radius != radius && painted == 1)) << radius;
    }
}

TEST(FieldOfVisionTest, GrassLayersAndTemporaryRemoval) {
    Vision vision(4, 4);
    auto& grass = vision.field.MutableLayers().grass;
    grass[0][1] = 5;
    grass[0][2] = 5;
    grass[1][3] = 6;
    grass[2][4] = 7;
    EXPECT_FALSE(vision.field.TempRemoveGrass(0, true));
    EXPECT_FALSE(vision.field.TempRemoveGrass(5, false));  // never removed
    EXPECT_TRUE(vision.field.TempRemoveGrass(5, true));
    EXPECT_EQ(grass[0][1], 0);
    EXPECT_TRUE(vision.field.TempRemoveGrass(5, true));   // again: true, nothing changes
    EXPECT_TRUE(vision.field.TempRemoveGrass(6, true));   // found in layer B
    EXPECT_FALSE(vision.field.TempRemoveGrass(7, true));  // layer C is never searched
    EXPECT_EQ(vision.field.GetMemoryUsed(), 172u + 17u * 16u + 20u * 2u);
    EXPECT_TRUE(vision.field.TempRemoveGrass(5, false));
    EXPECT_EQ(grass[0][1], 5);
    EXPECT_EQ(grass[0][2], 5);
    EXPECT_FALSE(vision.field.TempRemoveGrass(5, false));
    const struct {
        int32_t mode;
        int32_t layer;
    } modes[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {9, 2}};
    for (const auto& m : modes) {
        vision.field.SwitchGrass(m.mode);
        EXPECT_EQ(vision.field.CurrentGrassLayer(), m.layer) << m.mode;
    }
    EXPECT_EQ(vision.field.GetGrassId({5.0f, 15.0f}), 7);
    EXPECT_EQ(vision.field.GetGrassId({-15.0f, 15.0f}), 0);
}

TEST(FieldOfVisionTest, TreesRaiseSightHeights) {
    std::vector<int16_t> heights(36, 200);  // 20 world units
    Vision vision(6, 6, heights);
    const TreeSight tree{{25.0f, 25.0f}, 10.0f, 30};
    const TreeSight small{{25.0f, 25.0f}, 1.0f, 40};
    vision.field.AddTree(tree);
    vision.field.AddTree(small);
    const auto& layers = vision.field.CellLayers();
    EXPECT_EQ(layers.treeCounts[2 * 6 + 2], 2);
    EXPECT_EQ(layers.treeCounts[2 * 6 + 3], 1);     // (35, 25) lies 10 away
    EXPECT_EQ(layers.treeCounts[3 * 6 + 3], 0);     // 14 away
    EXPECT_EQ(layers.sightHeights[2 * 6 + 2], 50);  // the first tree's height and the ground
    vision.field.RemoveTree(tree);
    EXPECT_EQ(layers.sightHeights[2 * 6 + 2], 50);
    vision.field.RemoveTree(small);
    EXPECT_EQ(layers.sightHeights[2 * 6 + 2], 20);
    EXPECT_EQ(layers.sightHeights[2 * 6 + 3], 20);
    EXPECT_TRUE(std::ranges::all_of(layers.treeCounts, [](uint8_t c) { return c == 0; }));
    vision.field.AddTree({{25.0f, 25.0f}, 0.0f, 30});  // no sight radius: nothing
    vision.field.AddTree({{25.0f, 25.0f}, 10.0f, 0});  // no sight height: nothing
    EXPECT_TRUE(std::ranges::all_of(layers.treeCounts, [](uint8_t c) { return c == 0; }));
}

}  // namespace
}  // namespace zubo::game

namespace zubo::game {
namespace {

TEST(FieldOfVisionTest, SightBlockersAreTheGrassCells) {
    Vision vision(4, 3);
    MapHeader header = VisionHeader(4, 3);
    header.terrainWidth = 4;
    header.terrainHeight = 3;
    std::vector<uint8_t> terrainCells(12, 0);
    terrainCells[5] = kTerrainGrass;
    const TerrainMap terrain(header, terrainCells);
    auto& grass = vision.field.MutableLayers().grass;
    grass[0][1] = 3;
    grass[0][5] = 4;
    grass[0][11] = 4;
    grass[1][7] = 9;
    const struct {
        float x;
        float y;
        bool grass;
    } expected[] = {{15, 5, false}, {15, 15, true}, {35, 25, false}};
    SightBlockerIterator blockers(vision.field, terrain);
    vision.field.SwitchGrass(1);  // the layer is chosen when the iterator is made
    for (const auto& e : expected) {
        ASSERT_FALSE(blockers.AtEnd());
        EXPECT_EQ(blockers.Current().centre, Vector2(e.x, e.y));
        EXPECT_EQ(blockers.Current().grass, e.grass);
        blockers.Next();
    }
    EXPECT_TRUE(blockers.AtEnd());
    blockers.Next();
    EXPECT_TRUE(blockers.AtEnd());
}

// Positions, radii and heights of any bit pattern (NaN, infinities, huge values among them) read
// as outside where they lie outside, and never fault.
TEST(FieldOfVisionTest, AnyFloatsAreSafe) {
    std::mt19937 engine(130);
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_real_distribution<float> nearby(-30.0f, 130.0f);
    const auto anyFloat = [&] { return engine() % 2 == 0 ? std::bit_cast<float>(bits(engine)) : nearby(engine); };
    std::vector<int16_t> heights(100);
    for (size_t i = 0; i < heights.size(); ++i) {
        heights[i] = static_cast<int16_t>(i * 331);
    }
    Vision vision(10, 10, heights);
    vision.field.SwitchFactionSightSharing(2, false);
    for (int i = 0; i < 3000; ++i) {
        const Vector2 target{anyFloat(), anyFloat()};
        const SightViewer viewer{{anyFloat(), anyFloat()}, anyFloat(), i % 4, i % 3 == 0};
        vision.field.IsVisible(target, i % 2 == 0, viewer);
        const float height = vision.field.GetHeight(target);
        EXPECT_TRUE(height == -10000.0f || (target.x > -10.0f && target.x < 100.0f)) << target.x;
        vision.field.GetCellHeight(target);
        vision.field.GetGrassId(target);
        vision.field.DescribeCell(target);
        vision.field.AddSightSpot(target, anyFloat(), i % 4, i % 2 == 0, false, true, i % 3 != 0, 10, i);
        const TreeSight tree{target, anyFloat(), static_cast<uint16_t>(i)};
        vision.field.AddTree(tree);
        vision.field.RemoveTree(tree);
        const std::array<int32_t, 2> cells = {i % 100, -i};
        vision.field.SetBaseHeights(cells, anyFloat());
        std::vector<int32_t> inside;
        const Vector2 polygon[] = {target, {anyFloat(), anyFloat()}, {anyFloat(), anyFloat()}};
        vision.field.CellsInPolygon(polygon, inside);
        for (const int32_t index : inside) {
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 100);
        }
        vision.field.SwitchTerrainVision(i % 3);
    }
    EXPECT_TRUE(std::ranges::all_of(vision.field.CellLayers().treeCounts, [](uint8_t c) { return c == 0; }));
}

}  // namespace
}  // namespace zubo::game
