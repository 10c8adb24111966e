#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math3d/transform.h"
#include "engine/world/scene/i_landscape_module.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/world/objects/open_world_lod_system.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_open_world_lod.h"
#include "engine/world/space/space_object_kinds.h"
#include "engine/world/space/world_options.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/trigger_events.h"
#include "engine/world/space/i_terrain_module.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/recording_terrain.h"
#include "tests/engine/world/scene_description_fixture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::DescriptionDoc;

using testing::RecordingTerrain;

class RecordingTerrainModule final : public ITerrainModule {
public:
    void SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) override { samplerFilter = {filter, maxAnisotropy}; }
    void SetWaterTechType(int32_t) override {}
    // The file is noted before the refusal, so a failed attempt is listed too. The terrain handed
    // out is a member of this module, which therefore has to outlive the scene that uses it.
    ISceneTerrain* LoadTerrain(const char* file, Scene&) override {
        files.push_back(file);
        return refuse ? nullptr : &terrain;
    }
    RecordingTerrain terrain;
    std::vector<std::string> files;
    bool refuse = false;
    std::pair<uint32_t, uint32_t> samplerFilter{};
};

class RecordingLandscape final : public ILoadingUnit {
public:
    float GetProgress() const override { return 1.0f; }
};

class RecordingLandscapeModule final : public ILandscapeModule {
public:
    // Keeps a copy of the parameters of the latest call, also when it refuses, so a test can look
    // at what a failed load was given.
    ILoadingUnit* LoadLandscape(const char* file, const LandscapeParams& given, Scene&, bool gameForm) override {
        files.push_back(file);
        params = given;
        game = gameForm;
        return refuse ? nullptr : &landscape;
    }
    RecordingLandscape landscape;
    LandscapeParams params;
    std::vector<std::string> files;
    bool game = false;
    bool refuse = false;
};

// Reads what the open-world system reads of its element.
class RecordingOpenWorldLod final : public IOpenWorldLod {
public:
    // Reads with a null path, that is from the element passed in, so the scene has to hand over
    // the OpenWorld element itself and not its parent. A missing chunk range becomes 3.
    void Load(utils::IXmlDoc& openWorld) override {
        openWorld.GetAttrString(nullptr, "FilePath", &filePath, "");
        openWorld.GetAttrUInt(nullptr, "VisibleChunkRange", &visibleChunkRange, 3);
        ++loads;
    }
    std::string filePath;
    uint32_t visibleChunkRange = 0;
    int loads = 0;
};

// The bool parameter picks the form of the document: true for binary, false for text.
class SceneModuleSectionsTest : public ::testing::TestWithParam<bool> {
protected:
    // The scene is a member and already built when this body runs, so it can find the modules only
    // by asking the services at load time. Tests rely on that when they withdraw a module halfway.
    SceneModuleSectionsTest() {
        GetWorldServices().terrain = &terrainModule;
        GetWorldServices().landscape = &landscapeModule;
    }
    // Runs before the members are destroyed, so the services no longer point at the modules when
    // those go.
    ~SceneModuleSectionsTest() override {
        GetWorldServices().terrain = nullptr;
        GetWorldServices().landscape = nullptr;
    }
    // All calls load into the one document member, so a result should be used before the next
    // call.
    utils::IXmlDoc& Doc(const std::string& text) {
        EXPECT_TRUE(doc.Load(text, GetParam())) << text;
        return doc.Root();
    }

    zubo::testing::EngineWideLog log;
    RecordingTerrainModule terrainModule;
    RecordingLandscapeModule landscapeModule;
    DescriptionDoc doc;
    // Declared last and so destroyed first, while the terrain and landscape it was given still
    // exist.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

INSTANTIATE_TEST_SUITE_P(Forms, SceneModuleSectionsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

TEST_P(SceneModuleSectionsTest, TerrainRecords) {
    EXPECT_TRUE(scene->LoadTerrain(Doc(R"(<Scene><Terrain File="land.ter" DetourColor="7"><LODs><l Distance="100.5"/>)"
                                       R"(<l/></LODs><ChunkLod a="1,2,3" b="4,5,6" c="1,2"/></Terrain></Scene>)")));
    EXPECT_EQ(terrainModule.files, std::vector<std::string>{"land.ter"});
    EXPECT_EQ(scene->GetSceneTerrain(), &terrainModule.terrain);
    EXPECT_EQ(scene->GetNavigationColor(), 7);
    // The LOD number is the place of the element in the list, and the second one, without a
    // Distance, counts as 0. Of the chunk attributes the two with three numbers are passed on; c
    // has two and is left out.
    const std::vector<std::string> calls = {"lod 0 100.500000", "lod 1 0.000000", "chunk 1,2,3", "chunk 4,5,6"};
    EXPECT_EQ(terrainModule.terrain.calls, calls);
    // A scene that has its terrain does not load another.
    EXPECT_TRUE(scene->LoadTerrain(Doc(R"(<Scene><Terrain File="other.ter"/></Scene>)")));
    EXPECT_EQ(terrainModule.files.size(), 1u);
    // The second call succeeds without asking the module, yet the navigation colour is read anew.
    // This element has no DetourColor, so 7 gives way to -1.
    EXPECT_EQ(scene->GetNavigationColor(), -1);
}

TEST_P(SceneModuleSectionsTest, TerrainFailures) {
    EXPECT_FALSE(scene->LoadTerrain(Doc(R"(<Scene><Terrain File=""/></Scene>)")));
    // An empty file name fails before the module is asked, so nothing was recorded.
    EXPECT_TRUE(terrainModule.files.empty());
    terrainModule.refuse = true;
    EXPECT_FALSE(scene->LoadTerrain(Doc(R"(<Scene><Terrain File="bad.ter"/></Scene>)")));
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Failed to load terrain file bad.ter!"));
    // With the service withdrawn the same document fails with a message of its own, so a log tells
    // a missing module from a bad file.
    GetWorldServices().terrain = nullptr;
    EXPECT_FALSE(scene->LoadTerrain(Doc(R"(<Scene><Terrain File="bad.ter"/></Scene>)")));
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] No terrain module was loaded, unable to load terrain!"));
}

TEST_P(SceneModuleSectionsTest, LandscapeRecords) {
    EXPECT_TRUE(scene->LoadLandscape(Doc(
        R"(<SceneHeader><Landscape File="land.lsc" Game="true" Version="3" NumColumns="8" NumRows="9" PatchSize="33")"
        R"( DetailVisDistance="200.5" DetailLoadDistance="100.5" GridSize="2.5" HeightMax="900.5")"
        R"( OffsetX="-5.5"/></SceneHeader>)")));
    const LandscapeParams& params = landscapeModule.params;
    EXPECT_TRUE(landscapeModule.game);
    EXPECT_EQ(params.version, 3);
    EXPECT_EQ(params.rowCount, 9);
    EXPECT_EQ(params.patchSize, 33);
    EXPECT_FLOAT_EQ(params.detailLoadDistance, 200.5f);  // raised to the visible distance
    // No collision distance is given, and it ends at the same 200.5 as the detail load distance.
    EXPECT_FLOAT_EQ(params.detailCollisionLoadDistance, 200.5f);
    // Neither this nor the base map scale below is in the document; both are defaults.
    EXPECT_FLOAT_EQ(params.visibleDistance, 1.7014117e38f);
    EXPECT_FLOAT_EQ(params.baseMapRgbScale, 1.0f);
    EXPECT_FLOAT_EQ(params.offsetX, -5.5f);
    EXPECT_EQ(scene->GetLandscape(), &landscapeModule.landscape);

    landscapeModule.refuse = true;
    EXPECT_FALSE(scene->LoadLandscape(Doc(R"(<SceneHeader><Landscape File="bad.lsc" DetailColLoadDistance="5.5")"
                                          R"( DetailLoadDistance="3.5"/></SceneHeader>)")));
    // The earlier landscape set Game to true. This element leaves it out, and the flag has to
    // return to false.
    EXPECT_FALSE(landscapeModule.game);
    // The collision distance of 5.5 is already above the load distance of 3.5 and is kept; it is
    // raised only when it lies below.
    EXPECT_FLOAT_EQ(landscapeModule.params.detailCollisionLoadDistance, 5.5f);
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Failed to load landscape file bad.lsc!"));
    GetWorldServices().landscape = nullptr;
    EXPECT_FALSE(scene->LoadLandscape(Doc(R"(<SceneHeader><Landscape File="x.lsc"/></SceneHeader>)")));
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] No landscape module was loaded, unable to load landscape!"));
}

TEST_P(SceneModuleSectionsTest, TriggersAndTheirEvents) {
    // Longer than a trigger name can be: of the 60 characters 49 are kept.
    const std::string longName(60, 't');
    const float offset[3] = {1, 2, 3};
    // The Triggers element inside Scene is passed over and only the one directly under Root is
    // read, which leaves three triggers: the gate, the long name and the empty element.
    scene->LoadTriggers(Doc(R"(<Root><Scene><Triggers><trigger name="inner"/></Triggers></Scene><Triggers>)"
                            R"(<trigger name="gate" zone_type="4" pos="0,0,0" scale="2,2,2"><e type="0"/>)"
                            R"(<e type="9" target="route"/><e type="14"/><e type="-1"/><e/></trigger>)"
                            R"(<trigger name=")" +
                            longName + R"(" pos="5,5,5" rot="0,1,0,-1,0,0,0,0,1"/><trigger/></Triggers></Root>)"),
                        offset);
    ASSERT_EQ(scene->GetTriggers().size(), 3u);
    const SceneTrigger& gate = *scene->GetTrigger(0);
    EXPECT_STREQ(gate.GetName(), "gate");
    // A wrong zone type is logged but does not drop the trigger, which keeps its name, placement
    // and events.
    EXPECT_EQ(gate.GetZoneType(), 0) << "a zone type of 4 makes no zone";
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] scene trigger checker type [4] is wrong!"));
    // The file has 0,0,0, so what remains is the offset alone. The scale is not touched by it.
    EXPECT_EQ(gate.GetPlacement().translation, (Vector3{1, 2, 3}));
    EXPECT_EQ(gate.GetPlacement().scale, (Vector3{2, 2, 2}));
    EXPECT_FALSE(gate.Contains({1, 2, 3})) << "without a zone nothing is inside";
    // Of the five event elements just type 9 makes an event; types 0, 14 and -1 and the one
    // without a type are skipped.
    ASSERT_EQ(gate.GetEventCount(), 1u);
    EXPECT_NE(dynamic_cast<SceneRouteEvent*>(gate.GetEvent(0)), nullptr);
    EXPECT_STREQ(gate.GetEvent(0)->GetTarget(), "route");
    EXPECT_EQ(std::string(scene->GetTrigger(1)->GetName()), std::string(49, 't'));
    EXPECT_TRUE(scene->GetTrigger(1)->GetPlacement().HasRotation());
    // The offset is added to a rotated trigger's position without being rotated: 5 + 1, 5 + 2, 5 +
    // 3.
    EXPECT_EQ(*scene->GetTrigger(1)->GetPosition(), (Vector3{6, 7, 8}));
    // An element without attributes is still a trigger, with an empty name and a box zone by
    // default.
    EXPECT_STREQ(scene->GetTrigger(2)->GetName(), "");
    EXPECT_EQ(scene->GetTrigger(2)->GetZoneType(), SceneTrigger::kBoxZone);
}

TEST_P(SceneModuleSectionsTest, TheOpenWorldElementGoesWholeToItsSystem) {
    // The scene's own system is its manager "OpenWorldLod"; with the option off it stays off.
    auto* own = dynamic_cast<OpenWorldLodSystem*>(scene->GetOpenWorldLod());
    ASSERT_NE(own, nullptr);
    // The cast turns the pointer into the manager base before comparing, as the two bases of one
    // object may have different addresses.
    EXPECT_EQ(scene->GetObjectMgr(SpaceObjectKindFromName("OpenWorldLod")), static_cast<IObjectMgr*>(own));
    scene->LoadOpenWorld(Doc(R"(<Root><OpenWorld FilePath="world/lod" PatchChunkNum="2"/></Root>)"));
    EXPECT_FALSE(own->IsOn());
    // The switch is global to the process, so it is put back right after the load to keep it from
    // reaching other tests. The system stays on afterwards: the switch counts while loading.
    GetWorldSwitches().openWorldLod = true;
    scene->LoadOpenWorld(Doc(R"(<Root><OpenWorld FilePath="world/lod" PatchChunkNum="2"/></Root>)"));
    GetWorldSwitches().openWorldLod = false;
    EXPECT_TRUE(own->IsOn());
    EXPECT_EQ(own->GetRenderData()->GetPath(), "world/lod");
    RecordingOpenWorldLod system;
    scene->SetOpenWorldLod(&system);
    // A document without an OpenWorld element must not reach the system at all, rather than reach
    // it with defaults.
    scene->LoadOpenWorld(Doc(R"(<Root><SceneHeader/></Root>)"));
    EXPECT_EQ(system.loads, 0);
    scene->LoadOpenWorld(Doc(R"(<Root><OpenWorld FilePath="world/lod"/></Root>)"));
    EXPECT_EQ(system.loads, 1);
    EXPECT_EQ(system.filePath, "world/lod");
    EXPECT_EQ(system.visibleChunkRange, 3u);
    // The recorder is a local that dies before the fixture's scene, so the scene gets its own
    // system back first.
    scene->SetOpenWorldLod(own);
}

}  // namespace
}  // namespace zubo::world
