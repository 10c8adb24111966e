/*
 * Checks how the world module publishes the world, finds its services by name and copies
 * configuration options into the world's switches. Options are copied in three steps, by the
 * module's Init, the module's Start and the world's own Init, and each step has a table of the
 * switches it sets. The tests compare a table before and after its step, with and without the
 * configuration in the registry. Services, switches and options are process-wide, so the fixture
 * restores them or the test runs in a fresh process.
 */
#include "engine/world/service/world_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/world/recording_units.h"
#include "tests/support/recording_log.h"
#include "tests/support/fresh_process.h"

namespace zubo::world {
namespace {

using testing::Journal;

// Start fails if one of these is absent; the names in kOptional neither help nor hinder it.
constexpr const char* kRequired[] = {"IAsyncLoader_1.2", "IGame_1.31", "IResFileSystem_1.3"};
constexpr const char* kOptional[] = {
    "IPython_1.15", "IAudio_1.16",           "ICollision_1_9",    "Terrain_2.5",         "Landscape_0.1",
    "IDetour_1_4",  "ICollision_Python_1_0", "TerrainPython_1_0", "LandscapePython_0_1", "IPyDetour_1_0"};

class WorldModuleTest : public ::testing::Test {
protected:
    // The log is in the registry for each test, so a Start given this registry can find it. The
    // registry takes pointers of unrelated types, so the log is cast to the interface it is
    // published as.
    void SetUp() override { registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log)); }
    // The module keeps the services it found process-wide; they point into this fixture, and `kept`
    // gives back the switches and options the tests change.
    void TearDown() override {
        ClearEngineInterfaces();
        // Start made the fixture's log the engine's.
        common::SetEngineLog(nullptr);
    }

    // Publishes a stand-in object under each name; the module only keeps the pointers it finds.
    void Publish(const std::vector<const char*>& names) {
        // The names all get the address of the same int, which is enough for tests that check only
        // whether a service was found.
        for (const char* name : names)
            registry.RegisterInterface(name, &placeholder);
    }

    // The declared options take the fixture's values, as they do when the client loads `zubo.xml`.
    void LoadFixtureOptions() {
        // The path is joined by the compiler, so ZUBO_WORLD_FIXTURES has to be a string literal.
        // Loading the file fills config only; LoadAll then passes the values on to the declared
        // options.
        ASSERT_TRUE(config.LoadFile(ZUBO_WORLD_FIXTURES "/zubo.xml"));
        utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
    }

    testing::KeptWorldState kept;
    ::zubo::testing::RecordingLog log;
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    int placeholder = 0;
};

TEST_F(WorldModuleTest, InitPublishesTheWorld) {
    EXPECT_TRUE(Module::Instance().Init(&registry));
    EXPECT_EQ(registry.GetInterface("IWorld_1.51"), static_cast<IWorld*>(&World::Instance()));
    EXPECT_EQ(registry.GetInterface("IWorldPython_1_0"), nullptr) << "the script module publishes its types";
    EXPECT_EQ(GetWorldModule(), &Module::Instance());
}

TEST_F(WorldModuleTest, StartNeedsTheLoaderTheGameAndTheResourceFilesAndNothingElse) {
    struct Case {
        std::vector<const char*> published;
        bool started;
    };
    // Builds 14 cases: the three required names alone, three cases that lack one required name but
    // have all ten optional ones, and ten with the required names and a single optional one. A
    // case without one required name publishes 12 services and must still fail.
    const std::vector<const char*> required(std::begin(kRequired), std::end(kRequired));
    std::vector<Case> cases = {{required, true}};
    for (const char* missing : kRequired) {
        Case withoutOne{{}, false};
        for (const char* name : kRequired) {
            // Comparing pointers is enough here, as both names come from the same array.
            if (name != missing)
                withoutOne.published.push_back(name);
        }
        withoutOne.published.insert(withoutOne.published.end(), std::begin(kOptional), std::end(kOptional));
        cases.push_back(withoutOne);
    }
    for (const char* optional : kOptional) {
        Case withOne{required, true};
        withOne.published.push_back(optional);
        cases.push_back(withOne);
    }
    for (const Case& test : cases) {
        // Each case gets a registry of its own, so no name published for an earlier case can be
        // found.
        game::InterfaceMgr services;
        for (const char* name : test.published)
            services.RegisterInterface(name, &placeholder);
        // The services are process-wide. Clearing them keeps the pointers and the started flag of
        // the previous case from deciding this one.
        GetWorldServices() = {};
        EXPECT_EQ(Module::Instance().Start(&services), test.started) << test.published.size() << " services";
        EXPECT_EQ(GetWorldServices().started, test.started);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(WorldModuleTest, StartNamesTheWorldsLogChannel) {
    Publish({"IAsyncLoader_1.2", "IGame_1.31", "IResFileSystem_1.3"});
    ASSERT_TRUE(Module::Instance().Start(&registry));
    EXPECT_EQ(log.ChannelName(18), "WORLD");
}

// Each switch with the value the fixture gives its option and its built-in value.
struct SwitchCase {
    // Used only in failure messages; the switch itself is reached through field.
    const char* name;
    bool WorldSwitches::*field;
    bool loaded;
};

// Copied by the module's Init, and only when the registry holds the configuration.
constexpr SwitchCase kInitSwitches[] = {
    {"GpuSkinningEnable", &WorldSwitches::gpuSkinning, true},
    {"EnableUpdateNormal", &WorldSwitches::updateNormal, false},
    {"EnableShadowMap", &WorldSwitches::shadowMap, false},
    {"PerspectCameraSort", &WorldSwitches::perspectiveCameraSort, true},
    {"OrthoCameraSort", &WorldSwitches::orthoCameraSort, false},
    {"IgnoreStaticLight", &WorldSwitches::ignoreStaticLight, false},
};

// Copied by the module's Start, even when the registry has no configuration.
constexpr SwitchCase kStartSwitches[] = {
    {"EmitterAcceInSpace", &WorldSwitches::emitterAccelerationInSpace, true},
    {"OnDemandBoundObject", &WorldSwitches::onDemandBoundObject, true},
    {"EnableAnimationThread", &WorldSwitches::animationThread, true},
    {"EnableMultiThreadParticle", &WorldSwitches::multiThreadParticle, true},
    {"EnableMultiThreadCPUSkin", &WorldSwitches::multiThreadCpuSkin, true},
    {"LoadAllRenderConditionObj", &WorldSwitches::loadAllRenderConditionObjects, false},
};

// Copied by the world's own Init, again with or without the configuration in the registry.
constexpr SwitchCase kWorldInitSwitches[] = {
    {"GpuParticle", &WorldSwitches::gpuParticle, true},
    {"GpuPolyTube", &WorldSwitches::gpuPolyTube, true},
    {"UseMergedSfxTexture", &WorldSwitches::useMergedSfxTexture, true},
    {"MergeStaticModel", &WorldSwitches::mergeStaticModel, false},
    {"SubMeshBatching", &WorldSwitches::subMeshBatching, false},
    {"HardwareInstancing", &WorldSwitches::hardwareInstancing, true},
    {"TransSubMeshBatching", &WorldSwitches::transSubMeshBatching, true},
    {"MergeDynamicModel", &WorldSwitches::mergeDynamicModel, true},
    {"SkeletalMeshInstancing", &WorldSwitches::skeletalMeshInstancing, true},
    {"MergeDynaimcShadowmap", &WorldSwitches::mergeDynamicShadowMap, true},
    {"EnableMergeAlpha", &WorldSwitches::enableMergeAlpha, true},
    {"MergeStaticShadowMap", &WorldSwitches::mergeStaticShadowMap, true},
    {"UseGlobalAudio", &WorldSwitches::useGlobalAudio, true},
    {"EnableOpenWorldLod", &WorldSwitches::openWorldLod, true},
    {"EnableVegetation", &WorldSwitches::vegetation, true},
    {"CrashOnInvalidGis", &WorldSwitches::crashOnInvalidGis, false},
    {"AutoCutBones", &WorldSwitches::autoCutBones, true},
    {"CacheAnimation", &WorldSwitches::cacheAnimation, true},
    {"UseTextureAtlas", &WorldSwitches::useTextureAtlas, true},
    {"UseClassifiedVertexPool", &WorldSwitches::useClassifiedVertexPool, true},
};

// Taking the table by reference lets the compiler deduce its length, so a new row is checked
// without further changes. Passing false for loaded expects the built-in values, the negation of
// each row.
template <size_t N>
void ExpectSwitches(const SwitchCase (&table)[N], bool loaded) {
    const WorldSwitches& switches = GetWorldSwitches();
    for (const SwitchCase& entry : table)
        EXPECT_EQ(switches.*entry.field, loaded ? entry.loaded : !entry.loaded) << entry.name;
}

TEST_F(WorldModuleTest, InitStartAndTheWorldsInitEachCopyTheirOptions) {
    // The configuration and what the world copies of it stay with the process that loads them.
    zubo::testing::ExpectInFreshProcess([this] {
        LoadFixtureOptions();
        Journal journal;
        testing::RecordingUnits units(journal);
        // The units have to be in place before the module's Init, which passes the skinning and
        // normal switches on to the model factory.
        World::Instance().SetUnits(units.Units());
        // This entry is what sets the test apart from
        // WithoutTheConfigurationTheInitSwitchesKeepTheirBuiltInValues, which loads the same
        // options but does not publish the configuration.
        registry.RegisterInterface("Config", &config);
        Publish({"IAsyncLoader_1.2", "IGame_1.31", "IResFileSystem_1.3"});

        // Each table is checked just before its step as well as after it. A switch copied too
        // early would already differ from its built-in value here.
        ExpectSwitches(kInitSwitches, false);
        ASSERT_TRUE(Module::Instance().Init(&registry));
        ExpectSwitches(kInitSwitches, true);
        EXPECT_TRUE(units.models.gpuSkinning);
        EXPECT_FALSE(units.models.updateNormal);
        EXPECT_FALSE(World::Instance().GetShadowMapEnable());

        ExpectSwitches(kStartSwitches, false);
        ASSERT_TRUE(Module::Instance().Start(&registry));
        ExpectSwitches(kStartSwitches, true);

        ExpectSwitches(kWorldInitSwitches, false);
        ASSERT_TRUE(World::Instance().Init(30));
        ExpectSwitches(kWorldInitSwitches, true);
        const WorldSwitches& switches = GetWorldSwitches();
        // These two are numbers, so they cannot go in the table of on-off switches.
        EXPECT_EQ(switches.maxShaderInstancingBatchSize, 12);
        EXPECT_EQ(switches.vertexPoolIncStep, 512);
        // Shader instancing gives way to hardware instancing.
        EXPECT_FALSE(switches.shaderInstancing);
        EXPECT_TRUE(World::Instance().GetMergeTerrain());
        EXPECT_TRUE(World::Instance().GetUseTerrainBakeTexture());
        EXPECT_EQ(World::Instance().GetAtlasPath(), "sfx/atlas.xml");
        EXPECT_NE(std::find(journal.begin(), journal.end(), "EffectDataMgr atlas 'sfx/atlas.xml'"), journal.end());
        // The units are local to this body, so the world is shut down while they still exist; the
        // fixture's TearDown does not do it.
        World::Instance().Prerelease();
    });
}

TEST_F(WorldModuleTest, WithoutTheConfigurationTheInitSwitchesKeepTheirBuiltInValues) {
    // The options hold the fixture's values, but the registry has no "Config" entry. Init then
    // leaves its switches alone, while Start reads the options and copies them as usual.
    LoadFixtureOptions();
    Journal journal;
    testing::RecordingUnits units(journal);
    World::Instance().SetUnits(units.Units());
    Publish({"IAsyncLoader_1.2", "IGame_1.31", "IResFileSystem_1.3"});

    ASSERT_TRUE(Module::Instance().Init(&registry));
    ExpectSwitches(kInitSwitches, false);
    EXPECT_FALSE(units.models.gpuSkinning);
    EXPECT_TRUE(World::Instance().GetShadowMapEnable());
    ASSERT_TRUE(Module::Instance().Start(&registry));
    ExpectSwitches(kStartSwitches, true);

    // The world's own copies still run; those that need the configuration do not.
    ASSERT_TRUE(World::Instance().Init(30));
    ExpectSwitches(kWorldInitSwitches, true);
    // Hardware instancing is on here too, as the table shows, yet shader instancing stays on.
    // Turning it off is thus one of the steps that need the configuration.
    EXPECT_TRUE(GetWorldSwitches().shaderInstancing);
    EXPECT_FALSE(World::Instance().GetMergeTerrain());
    EXPECT_FALSE(World::Instance().GetUseTerrainBakeTexture());
    EXPECT_EQ(World::Instance().GetAtlasPath(), "");
    World::Instance().Prerelease();
}

TEST_F(WorldModuleTest, ReleaseForgetsTheLibraryManager) {
    // Init looks up the library manager by itself, without the required services or a Start.
    // Release must clear the pointer, because the services outlive the registry it came from.
    Publish({"ILibraryMgr_1.0"});
    ASSERT_TRUE(Module::Instance().Init(&registry));
    EXPECT_NE(GetWorldServices().libraryMgr, nullptr);
    Module::Instance().Release();
    EXPECT_EQ(GetWorldServices().libraryMgr, nullptr);
}

}  // namespace
}  // namespace zubo::world
