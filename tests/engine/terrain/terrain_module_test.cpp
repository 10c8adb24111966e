#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/device_caps.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/terrain/terrain_module.h"
#include "engine/terrain/terrain_module_values.h"
#include "engine/terrain/terrain_system.h"
#include "tests/engine/python/binding/render/device_owner.h"
#include "tests/support/null_collision.h"
#include "tests/support/null_world.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::terrain {
namespace {

// The services the module looks up, published as the engine publishes them.
class TerrainModuleTest : public ::testing::Test {
protected:
    // Clearing comes first, so that a test sees just the services published here.
    void SetUp() override {
        registry.Clear();
        TerrainSystem::Instance().Reset();
        devices.device = &device;
        Publish(EngineInterface::kLog, static_cast<common::ILog*>(&log));
        Publish(EngineInterface::kWorld, static_cast<world::IWorld*>(&world));
        Publish(EngineInterface::kRenderer, &rendererStandIn);
        Publish(EngineInterface::kD3DDevice, static_cast<device::ID3DDevice*>(&devices));
    }
    // The registry, the log and the module values may still point at members of this fixture,
    // which are destroyed after this call. Each is emptied here so the next test finds no dangling
    // pointer.
    void TearDown() override {
        TerrainSystem::Instance().Reset();
        registry.Clear();
        ClearEngineInterfaces();
        common::SetEngineLog(nullptr);
        GetTerrainModuleValues() = {};
    }
    // The registry keeps a void pointer, which loses the type. Callers therefore cast to the exact
    // interface first, as a base class can have another address than the whole object.
    void Publish(EngineInterface which, void* object) {
        registry.RegisterInterface(EngineInterfaceName(which), object);
    }
    // Only a line equal to the whole text counts; a line that merely contains it does not.
    size_t CountLines(const std::string& text) const {
        const auto lines = log.Lines();
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; }));
    }

    game::InterfaceMgr& registry = game::InterfaceMgr::Instance();
    zubo::testing::RecordingLog log;
    zubo::testing::NullWorld world;
    zubo::testing::RecordingDevice device;
    python::testing::DeviceOwner devices;
    // Start asks for a renderer that is not null, and the address of an int is enough for that.
    int rendererStandIn = 0;
};

TEST_F(TerrainModuleTest, InitPublishesTheSystemAndStartWithoutCollisionSaysSoOnce) {
    Module& module = Module::Instance();
    int factory = 0;
    module.SetScriptFactory(&factory);
    ASSERT_TRUE(module.Init(&registry));
    EXPECT_EQ(registry.GetInterface("Terrain_2.5"), static_cast<world::ITerrainModule*>(&TerrainSystem::Instance()));
    EXPECT_EQ(registry.GetInterface("TerrainPython_1_0"), &factory);
    // The factory is a local variable, so the module must let go of its address before the test
    // ends.
    module.SetScriptFactory(nullptr);
    ASSERT_TRUE(module.Start(&registry));
    // The two rows of dashes frame the message about the missing collision system, and both are
    // logged at level -20.
    const std::string dashes(79, '-');
    EXPECT_EQ(CountLines(dashes), 2u);
    EXPECT_EQ(CountLines("collision.dll is not initialized, we won't have collision detection for terrain"), 1u);
    for (const auto& line : log.Lines()) {
        if (line.text == dashes) {
            EXPECT_EQ(line.level, -20);
        }
    }
    EXPECT_EQ(log.ChannelName(26), "TERRAIN");
    EXPECT_FALSE(GetTerrainModuleValues().heightFieldCollision);
}

TEST_F(TerrainModuleTest, StartWithTheCollisionSystemKeepsQuiet) {
    zubo::testing::NullCollision collision;
    registry.RegisterInterface("ICollision_1_9", static_cast<collision::ICollision*>(&collision));
    ASSERT_TRUE(Module::Instance().Start(&registry));
    EXPECT_EQ(CountLines(std::string(79, '-')), 0u);
    EXPECT_EQ(GetTerrainModuleValues().collision, &collision);
    EXPECT_FALSE(GetTerrainModuleValues().heightFieldCollision) << "the collision system is no PhysX";
}

TEST_F(TerrainModuleTest, StartNeedsTheWorldAndTheRenderer) {
    // SetUp has published every service, so the registry is emptied and filled again without the
    // world.
    registry.Clear();
    Publish(EngineInterface::kLog, static_cast<common::ILog*>(&log));
    Publish(EngineInterface::kRenderer, &rendererStandIn);
    EXPECT_FALSE(Module::Instance().Start(&registry));
    EXPECT_EQ(log.Count("world.dll(version IWorld_1.51) is needed !"), 1u);
    Publish(EngineInterface::kWorld, static_cast<world::IWorld*>(&world));
    // A service registered as null counts as missing. With the world back in place, the renderer
    // is now the only reason for Start to fail.
    registry.RegisterInterface(EngineInterfaceName(EngineInterface::kRenderer), nullptr);
    EXPECT_FALSE(Module::Instance().Start(&registry));
    EXPECT_EQ(log.Count("render.dll(version IRenderer_1.49) is needed !"), 1u);
}

TEST_F(TerrainModuleTest, SevenTextureUnitsSelectMultiPassOnceAndEightSinglePass) {
    ASSERT_TRUE(Module::Instance().Start(&registry));
    // The caps are set before EnsureInit, which reads them. Seven units rule out the single pass
    // although eight blend stages are there.
    device.Caps().maxTextureUnits = 7;
    device.Caps().maxTextureBlendStages = 8;
    TerrainSystem& system = TerrainSystem::Instance();
    system.EnsureInit();
    // The second call must change nothing; the message counted once below shows that it does not
    // choose again.
    system.EnsureInit();
    EXPECT_FALSE(system.IsSinglePassMultiLayer());
    EXPECT_FALSE(system.UsesCombinedBlendMaps());
    EXPECT_EQ(CountLines("Terrain: using multi-pass for multi layer"), 1u);

    // Without the reset EnsureInit would keep its first choice and ignore the new caps.
    system.Reset();
    device.Caps().maxTextureUnits = 8;
    device.Caps().SetFurtherFlag(device::kCapHalfFloatVertices, true);
    system.EnsureInit();
    EXPECT_TRUE(system.IsSinglePassMultiLayer());
    EXPECT_TRUE(system.UsesCombinedBlendMaps());
    EXPECT_TRUE(system.UsesHalfFloatVertices());
    // The one message dates from the first half; the single-pass choice adds none.
    EXPECT_EQ(CountLines("Terrain: using multi-pass for multi layer"), 1u);
}

// The comparisons rely on the cache giving the same block for equal values. A filter change
// touches the first two entries and the last: (2, 4) turns 1, 1, ..., 1 into 2, 2, ..., 4. Entries
// five and six, 1 in block 0 and 0 in block 1, stay.
TEST_F(TerrainModuleTest, TheSamplerFilterChangesBothBlocksAndBlendMapsKeepClampedAddressing) {
    TerrainSystem& system = TerrainSystem::Instance();
    system.EnsureInit();
    render::RenderStateCache& cache = render::RenderStateCache::Instance();
    EXPECT_EQ(system.GetSamplerStates(0), cache.GetSamplerStates({1, 1, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(system.GetSamplerStates(1), cache.GetSamplerStates({1, 1, 1, 0, 0, 0, 0, 1}));
    system.SetSamplerFilter(2, 4);
    EXPECT_EQ(system.GetSamplerStates(0), cache.GetSamplerStates({2, 2, 1, 0, 1, 1, 0, 4}));
    EXPECT_EQ(system.GetSamplerStates(1), cache.GetSamplerStates({2, 2, 1, 0, 0, 0, 0, 4}));
    Module::Instance().Prerelease();
    EXPECT_EQ(system.GetSamplerStates(0), nullptr);
}

// Keeps the types in the order they arrive, so a missing, repeated or late call shows in the list.
class WaterRecorder final : public ISystemTerrain {
public:
    void SetWaterTechType(int32_t type) override { types.push_back(type); }
    std::vector<int32_t> types;
};

TEST_F(TerrainModuleTest, ANewWaterTechniqueReachesEveryTerrainAndTheSameOneNone) {
    TerrainSystem& system = TerrainSystem::Instance();
    WaterRecorder first;
    WaterRecorder second;
    system.AddTerrain(&first);
    system.AddTerrain(&second);
    // The system already holds 8, so no terrain is told and neither list begins with it.
    system.SetWaterTechType(8);
    system.SetWaterTechType(3);
    system.RemoveTerrain(&second);
    // Removing a terrain that is no longer registered must leave the others alone: the first still
    // receives 4.
    system.RemoveTerrain(&second);
    system.SetWaterTechType(4);
    EXPECT_EQ(first.types, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(second.types, (std::vector<int32_t>{3}));
    EXPECT_EQ(system.GetWaterTechType(), 4);
}

TEST_F(TerrainModuleTest, VertexFormatsInFloatsAndHalfFloats) {
    // Half-float triples take eight bytes: the layout keeps every element four-byte aligned.
    struct Case {
        bool halfFloats;
        bool tangents;
        uint32_t strides[3];
    };
    // Tangents add one triple to stream 0: 12 bytes in floats (24 to 36), 8 in padded half floats
    // (16 to 24). Stream 1 takes 4 bytes either way, and stream 2 halves from 16 to 8.
    const Case cases[] = {
        {false, false, {24, 4, 16}}, {false, true, {36, 4, 16}}, {true, false, {16, 4, 8}}, {true, true, {24, 4, 8}}};
    for (const Case& c : cases) {
        const device::VertexLayout layout(TerrainVertexDeclaration(c.halfFloats, c.tangents, false));
        for (unsigned stream = 0; stream < 3; ++stream)
            EXPECT_EQ(layout.GetStream(stream).stride, c.strides[stream]) << c.halfFloats << c.tangents << stream;
        // Stream 3 stays empty unless the third argument asks for baking, which gives it 8 bytes.
        EXPECT_EQ(layout.GetStream(3).stride, 0u);
    }
    const device::VertexLayout baked(TerrainVertexDeclaration(false, false, true));
    EXPECT_EQ(baked.GetStream(3).stride, 8u);
    const device::VertexLayout water(WaterVertexDeclaration());
    EXPECT_EQ(water.GetStream(0).stride, 20u);
    EXPECT_EQ(water.GetStream(1).stride, 20u);

    TerrainVertexFormat first;
    TerrainVertexFormat second;
    TerrainSystem::Instance().GetTerrainVertexFormat(first, true);
    TerrainSystem::Instance().GetTerrainVertexFormat(second, true);
    EXPECT_TRUE(first.valid);
    EXPECT_EQ(first.layout, second.layout) << "one layout a process";
}

}  // namespace
}  // namespace zubo::terrain
