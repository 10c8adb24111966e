#include "engine/world/lighting/dynamic_gi_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/render/camera_base.h"
#include "engine/utils/byte_cursor.h"
#include "engine/world/lighting/render_view.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/view_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

#include "dynamic_gi_maps.inc"

constexpr char kWarning[] = "[WARNING] invalied dynamic GI map data\n";

std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) { return {data, data + size}; }
template <size_t N>
std::vector<uint8_t> Bytes(const uint8_t (&data)[N]) {
    return Bytes(data, N);
}

AmbientBlock Cube(const float (&values)[18]) {
    AmbientBlock cube;
    std::copy(std::begin(values), std::end(values), cube.begin());
    return cube;
}

AmbientBlock Filled(float value) {
    AmbientBlock cube;
    cube.fill(value);
    return cube;
}

void ExpectCube(const AmbientBlock& actual, const AmbientBlock& expected, float tolerance = 1e-6f) {
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "float " << i;
}

// A box whose middle 30% spans [lo, hi] on each axis.
math3d::BoundingBox Query(const Vector3& lo, const Vector3& hi) {
    return math3d::BoundingBox::FromCenter((lo + hi) * 0.5f, (hi - lo) * (0.5f / 0.3f));
}

AmbientBlock Sampled(const DynamicGIMap& map, const math3d::BoundingBox& box) {
    AmbientBlock out = Filled(-1.0f);
    map.Sample(box, &out);
    return out;
}

class DynamicGIMapTest : public ::testing::Test {
protected:
    void Load(const std::vector<uint8_t>& bytes, bool halves = true) { map.Load(bytes.data(), bytes.size(), halves); }

    zubo::testing::EngineWideLog log;
    DynamicGIMap map;
};

TEST_F(DynamicGIMapTest, CellsGiveTheirCubesAndAStraddlingBoxTheirWeightedAverage) {
    for (const bool halves : {true, false}) {
        SCOPED_TRACE(halves ? "half records" : "float records");
        map.Reset();
        Load(halves ? Bytes(kTwoCellMap) : Bytes(kTwoCellFloatMap), halves);
        ASSERT_TRUE(map.IsLoaded());
        ASSERT_EQ(map.GetVolumes().size(), 1u);
        // Inside one cell the weights cancel.
        ExpectCube(Sampled(map, Query({0.2f, 0.3f, 0.4f}, {0.6f, 0.7f, 0.8f})), Cube(kCellCubes[0]));
        ExpectCube(Sampled(map, Query({1.1f, 0.1f, 0.1f}, {1.9f, 0.9f, 0.9f})), Cube(kCellCubes[1]));
        // Three quarters of the x extent in the first cell, a quarter in the second.
        ExpectCube(Sampled(map, Query({0.25f, 0.4f, 0.4f}, {1.25f, 0.6f, 0.6f})), Cube(kStraddleCube), 1e-5f);
        AmbientBlock cell = Filled(-1.0f);
        map.GetCellCube(0, 1, 0, 0, cell);
        ExpectCube(cell, Cube(kCellCubes[1]));
    }
    EXPECT_FALSE(log.Contains("invalied"));
}

TEST_F(DynamicGIMapTest, TheEarlierOfTwoOverlappingVolumesWins) {
    Load(Bytes(kOverlappingMap));
    ASSERT_EQ(map.GetVolumes().size(), 2u);
    // Nine tenths of the query lie in the later volume only.
    ExpectCube(Sampled(map, Query({0.9f, 0.2f, 0.2f}, {2.1f, 0.8f, 0.8f})), Cube(kFirstVolumeCube));
}

TEST_F(DynamicGIMapTest, WhereNoVolumeAppliesTheDefaultCubeIsGiven) {
    const AmbientBlock radiance = Filled(0.25f);
    map.SetDefaultCube(&radiance);
    map.SetDefaultCube(nullptr);
    // Not loaded yet, then a file of no volumes, which loads.
    ExpectCube(Sampled(map, Query({0.2f, 0.2f, 0.2f}, {0.4f, 0.4f, 0.4f})), radiance);
    Load(Bytes(kNoVolumeMap));
    EXPECT_TRUE(map.IsLoaded());
    ExpectCube(Sampled(map, Query({0.2f, 0.2f, 0.2f}, {0.4f, 0.4f, 0.4f})), radiance);
    Load(Bytes(kTwoCellMap));
    // Beyond the volume; on its far x or y face, where that range of cells is empty.
    ExpectCube(Sampled(map, Query({5, 5, 5}, {6, 6, 6})), radiance);
    ExpectCube(Sampled(map, math3d::BoundingBox::FromCenter({2.0f, 0.3f, 0.3f}, {0.0f, 0.1f, 0.1f})), radiance);
    ExpectCube(Sampled(map, math3d::BoundingBox::FromCenter({0.3f, 1.0f, 0.3f}, {0.1f, 0.0f, 0.1f})), radiance);
    map.Sample(Query({0, 0, 0}, {1, 1, 1}), nullptr);
}

TEST_F(DynamicGIMapTest, BoxesWithoutWeightTakeTheNearestCell) {
    Load(Bytes(kTwoCellMap));
    // Flat along x: every cell weighs 0, the cell of the centre answers.
    for (const auto& [x, cell] : {std::pair{0.5f, 0}, std::pair{1.5f, 1}}) {
        const auto flat = math3d::BoundingBox::FromCenter({x, 0.5f, 0.5f}, {0.0f, 0.2f, 0.2f});
        ExpectCube(Sampled(map, flat), Cube(kCellCubes[cell]));
    }
    // On the far z face the z range is empty: the cell at the ends of the x and y ranges answers.
    ExpectCube(Sampled(map, math3d::BoundingBox::FromCenter({0.4f, 0.3f, 1.0f}, {0.5f, 0.5f, 0.0f})),
               Cube(kCellCubes[1]));
}

TEST_F(DynamicGIMapTest, ResetForgetsTheMapAndTheDefault) {
    Load(Bytes(kTwoCellMap));
    const AmbientBlock radiance = Filled(0.5f);
    map.SetDefaultCube(&radiance);
    map.Reset();
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_TRUE(map.GetVolumes().empty());
    AmbientBlock cube = Filled(-1.0f);
    map.GetDefaultCube(cube);
    ExpectCube(cube, Filled(0.0f));
    // Not loaded: a cell writes nothing.
    cube = Filled(-1.0f);
    map.GetCellCube(0, 0, 0, 0, cube);
    ExpectCube(cube, Filled(-1.0f));
    ExpectCube(Sampled(map, Query({0.2f, 0.2f, 0.2f}, {0.4f, 0.4f, 0.4f})), Filled(0.0f));
}

// Refused files are logged once each and leave the map as it was: the overlapping volumes answer on.
TEST_F(DynamicGIMapTest, FilesTheirCountsDoNotFitAreRefusedAndTheMapKeepsItsState) {
    Load(Bytes(kOverlappingMap));
    const std::vector<uint8_t> good = Bytes(kTwoCellMap);
    // Offsets of the second record's fields: cells x, y, z, the record count and the first cube index.
    constexpr size_t kCellsX = 4 + 28, kCellsY = 4 + 32, kCellsZ = 4 + 36, kRecords = 4 + 40, kTable = 4 + 44;
    const auto with = [&good](std::initializer_list<std::pair<size_t, uint32_t>> words) {
        std::vector<uint8_t> bytes = good;
        for (const auto& [offset, value] : words)
            common::StoreU32LE(&bytes[offset], value);
        return bytes;
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> refused = {
        {"a count alone", Bytes(kCountOnlyMap)},
        {"negative volume count", with({{0, 0xFFFFFFFFu}})},
        {"more volumes than bytes", with({{0, 0x7FFFFFFFu}})},
        {"negative cells", with({{kCellsY, 0xFFFFFFFFu}})},
        {"negative records", with({{kRecords, 0x80000000u}})},
        {"a cube past the records", with({{kTable + 4, 2}})},
        {"a cube index that wraps", with({{kTable, 0xFFFFFFFFu}})},
        // 2^48 cells would wrap to 0 in 32 bits.
        {"cells past the bytes", with({{kCellsX, 0x10000}, {kCellsY, 0x10000}, {kCellsZ, 0x10000}})},
        // 2^22 * 2^21 * 2^21 is 2^64, which wraps to 0 in 64 bits.
        {"cells whose product wraps", with({{kCellsX, 0x400000}, {kCellsY, 0x200000}, {kCellsZ, 0x200000}})},
        {"records past the bytes", with({{kRecords, 13}})},
    };
    for (size_t size = 5; size < good.size(); ++size)
        refused.push_back({"cut at " + std::to_string(size), Bytes(good.data(), size)});
    for (const auto& [name, bytes] : refused) {
        SCOPED_TRACE(name);
        log.Clear();
        Load(bytes);
        EXPECT_EQ(log.Count("invalied dynamic GI map data"), 1u);
        EXPECT_TRUE(log.Has(common::kLogLevelWarning, kWarning));
        ASSERT_EQ(map.GetVolumes().size(), 2u);
        ExpectCube(Sampled(map, Query({0.9f, 0.2f, 0.2f}, {2.1f, 0.8f, 0.8f})), Cube(kFirstVolumeCube));
    }
    map.Load(nullptr, 100, true);
    EXPECT_EQ(map.GetVolumes().size(), 2u);
}

// The view's light processor samples the scene's map for each model whose materials ask, at its box.
TEST_F(DynamicGIMapTest, TheLightProcessorHandsTheCubeToTheModelsThatAskForIt) {
    Load(Bytes(kTwoCellMap));
    testing::RenderStandIn renderer;
    testing::ViewScene scene;
    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
    RenderViewDesc desc;
    desc.viewId = 10600;
    RenderView view(desc);
    view.SetScene(&scene);
    view.SetCamera(&camera);
    testing::ViewModel asking("asking");
    asking.needs.dynamicGi = true;
    asking.box = Query({0.25f, 0.4f, 0.4f}, {1.25f, 0.6f, 0.6f});
    testing::ViewModel plain("plain");
    scene.offered = {&asking, &plain};
    // Without a map nothing is handed on.
    view.Update();
    EXPECT_EQ(asking.cubesSet, 0);
    scene.giMap = &map;
    view.Update();
    EXPECT_EQ(asking.cubesSet, 1);
    ExpectCube(asking.cube, Cube(kStraddleCube), 1e-5f);
    EXPECT_EQ(plain.cubesSet, 0);
}

// Mutated and cut images of the fixtures, sampled wherever they load: the sanitizers watch every read.
TEST_F(DynamicGIMapTest, MutatedFilesLoadOrAreRefusedWithoutStrayReads) {
    std::mt19937 random(20261229);
    const std::vector<std::vector<uint8_t>> seeds = {Bytes(kTwoCellMap), Bytes(kTwoCellFloatMap),
                                                     Bytes(kOverlappingMap)};
    std::uniform_real_distribution<float> place(-2.0f, 12.0f);
    std::uniform_real_distribution<float> extent(0.0f, 3.0f);
    int loaded = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < edits; ++i) {
            const size_t at = random() % bytes.size();
            if (random() % 3 == 0 && at + 4 <= bytes.size())
                common::StoreU32LE(&bytes[at], random());
            else
                bytes[at] = static_cast<uint8_t>(random());
        }
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        DynamicGIMap fuzzed;
        fuzzed.Load(bytes.data(), bytes.size(), round % 2 == 0);
        if (!fuzzed.IsLoaded())
            continue;
        ++loaded;
        for (int probe = 0; probe < 8; ++probe) {
            const math3d::BoundingBox box = math3d::BoundingBox::FromCenter(
                {place(random), place(random), place(random)}, {extent(random), extent(random), extent(random)});
            AmbientBlock out;
            fuzzed.Sample(box, &out);
        }
    }
    EXPECT_GT(loaded, 100);
}

}  // namespace
}  // namespace zubo::world
