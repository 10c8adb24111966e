#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/math3d/random.h"
#include "engine/render/i_ext_technique.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/i_terrain_module.h"
#include "engine/world/scene/scene.h"
#include "engine/world/interface/i_render_dependency.h"
#include "engine/world/interface/i_world_controller.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/service/world.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/pose_track.h"
#include "tests/support/null_renderer.h"
#include "tests/support/recording_log.h"
#include "tests/engine/world/kept_world_state.h"

namespace zubo::world {
namespace {

class SceneRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { World::Instance().SetUnits(World::DefaultUnits()); }
    void TearDown() override { registry.Clear(); }

    // Declared first, so it is built before the log and destroyed after it. TearDown runs before
    // either goes, so the report that clearing the registry may make still meets a live log.
    const testing::KeptWorldState kept;
    zubo::testing::EngineWideLog log;
    SceneRegistry& registry = SceneRegistry::Instance();
};

TEST_F(SceneRegistryTest, TheWorldMakesAndSwitchesScenesThroughTheRegistry) {
    World& world = World::Instance();
    IScene* first = world.CreateScene(100.0f, 50.0f, 100.0f, 0);
    IScene* second = world.CreateScene(10000.0f, 10000.0f, 10000.0f, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(world.GetSceneCount(), 2);
    auto* firstScene = static_cast<Scene*>(registry.Find(first));
    auto* secondScene = static_cast<Scene*>(registry.Find(second));
    // The word is the second argument taken as raw float bits: 50.0f is 1.5625 times 32, which is
    // stored as 0x42480000. The value goes in as given, neither halved nor doubled.
    EXPECT_EQ(firstScene->GetIdentity()[1], 0x42480000u) << "the identity words are the half extents' bits";
    // Compared as a difference, because the registry outlives each test and the absolute serial
    // depends on how many scenes came before.
    EXPECT_EQ(secondScene->GetSerial(), firstScene->GetSerial() + 1);

    EXPECT_EQ(world.GetCurrentScene(), nullptr);
    EXPECT_TRUE(world.SetCurrentScene(first));
    EXPECT_EQ(world.GetCurrentScene(), first);
    EXPECT_TRUE(firstScene->IsActive());
    // Choosing the scene that is already current counts as success. A caller may repeat the call
    // without treating the answer as a failure.
    EXPECT_TRUE(world.SetCurrentScene(first)) << "the current scene again";
    EXPECT_TRUE(world.SetCurrentScene(second));
    EXPECT_FALSE(firstScene->IsActive());
    EXPECT_TRUE(secondScene->IsActive());
    // Null is a valid choice that means no current scene. It returns true and also switches off
    // the scene that was current.
    EXPECT_TRUE(world.SetCurrentScene(nullptr));
    EXPECT_FALSE(secondScene->IsActive());
    EXPECT_EQ(world.GetCurrentScene(), nullptr);
}

TEST_F(SceneRegistryTest, ScenesTheRegistryDoesNotHoldCannotBecomeCurrent) {
    Scene* held = registry.Create(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(registry.SetCurrentScene(held));

    // Built on the stack without the registry, so it is a perfectly good Scene that the registry
    // has no entry for. Being registered is the test, not being non-null.
    Scene foreign(0, 0, 0);
    EXPECT_FALSE(registry.SetCurrentScene(&foreign));
    Scene* destroyed = registry.Create(2.0f, 2.0f, 2.0f);
    // The conversion to the base pointer is done while the scene still exists. After Destroy just
    // the old address is left, and the registry has to refuse it by not finding it among its
    // scenes.
    IWorldScene* gone = destroyed;
    destroyed->Destroy();
    EXPECT_FALSE(registry.SetCurrentScene(gone));
    EXPECT_EQ(registry.GetCurrent(), held) << "the current scene stays";
    // The held scene is the one counted: the foreign one never entered the list and the destroyed
    // one has left it.
    EXPECT_EQ(registry.GetSceneCount(), 1);
}

TEST_F(SceneRegistryTest, ADestroyedCurrentSceneLeavesTheWorldWithoutOne) {
    Scene* scene = registry.Create(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(World::Instance().SetCurrentScene(scene));
    // The scene is destroyed directly, without telling the world. Its current scene must drop to
    // null all the same, or the world would keep a pointer to a scene that is gone.
    scene->Destroy();
    EXPECT_EQ(World::Instance().GetCurrentScene(), nullptr);
    EXPECT_EQ(registry.GetSceneCount(), 0);
}

TEST_F(SceneRegistryTest, ShutDownReportsAndDestroysTheScenesLeft) {
    registry.Create(1.0f, 1.0f, 1.0f);
    // One of the two scenes left is also the current one, so the shut-down has to empty both the
    // list and the current scene.
    registry.SetCurrentScene(registry.Create(2.0f, 2.0f, 2.0f));
    World::Instance().Prerelease();
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] There're 2 scene/scenes in the factory"));
    EXPECT_EQ(registry.GetSceneCount(), 0);
    EXPECT_EQ(registry.GetCurrent(), nullptr);
    // A second clearing of an empty registry must add no report, so the count below stays at 1.
    // TearDown clears once more after this, which relies on the same rule.
    registry.Clear();
    EXPECT_EQ(log.Count("scene/scenes"), 1u) << "nothing left to report";
}

TEST_F(SceneRegistryTest, TheMemoryDumpCountsEveryScene) {
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Memory"));
    // Both dumps go into one document and each appends a child: child 0 is the registry while
    // empty, child 1 the registry with two scenes.
    registry.DumpMemory(*document.Get());
    registry.Create(1.0f, 1.0f, 1.0f);
    registry.Create(1.0f, 1.0f, 1.0f);
    registry.DumpMemory(*document.Get());
    // Starts at -1, also passed as the fallback, so that a missing attribute cannot pass for the
    // expected size of 0.
    float empty = -1.0f, two = -1.0f;
    document->GetChildAttrFloat("", 0, "mem_size", &empty, -1.0f);
    document->GetChildAttrFloat("", 1, "mem_size", &two, -1.0f);
    std::string name;
    document->GetChildName("", 1, &name, "");
    EXPECT_EQ(name, "SceneMgr");
    EXPECT_EQ(empty, 0.0f);
    // Dividing by 1048576 turns bytes into the dump's unit. The bound is two scene objects less
    // one percent, which leaves room for rounding; a dump that also counts what the scenes hold
    // still passes.
    EXPECT_GT(two, 2.0f * sizeof(Scene) / 1048576.0f * 0.99f);
}

// A render dependency that notes the scene it serves.
class DependencyStandIn final : public IRenderDependency {
public:
    DependencyStandIn(uint16_t id, bool last, bool global) : id(id), last(last), global(global) {}
    uint16_t GetId() const override { return id; }
    bool GoesLast() const override { return last; }
    bool IsGlobal() const override { return global; }
    void SetScene(IWorldScene* serving) override { scene = serving; }
    void Render() override { ++renders; }

    uint16_t id;
    bool last;
    bool global;
    // Stays null when a scene refuses the dependency, which is how a test tells a refusal from a
    // join.
    IWorldScene* scene = nullptr;
    int renders = 0;
};

// Entries that do not go last are put at the front, and the others at the back. Adding 1, then 2
// (last), then 3 gives {1}, {1, 2} and {3, 1, 2}.
TEST_F(SceneRegistryTest, RenderDependenciesJoinInOrderOncePerId) {
    Scene* scene = registry.Create(1.0f, 1.0f, 1.0f);
    // The fourth one shares id 1 with the first but is another object with another flag, so its
    // refusal can rest on the id alone.
    DependencyStandIn first(1, false, false), last(2, true, false), front(3, false, false), again(1, true, false);
    EXPECT_TRUE(scene->AddRenderDependency(&first));
    EXPECT_TRUE(scene->AddRenderDependency(&last));
    EXPECT_TRUE(scene->AddRenderDependency(&front));
    EXPECT_FALSE(scene->AddRenderDependency(&again)) << "one dependency an id";
    EXPECT_EQ(scene->GetRenderDependencies(), (std::vector<IRenderDependency*>{&front, &first, &last}));
    EXPECT_EQ(first.scene, scene);
    EXPECT_EQ(again.scene, nullptr);
    EXPECT_FALSE(scene->AddRenderDependency(nullptr));
    EXPECT_FALSE(scene->RemoveRenderDependency(nullptr));
    // One message for the null add and one for the null remove.
    EXPECT_EQ(log.Count("NULL IRenderDependency pointer!"), 2u);
    scene->RenderDependencies();
    EXPECT_EQ(front.renders + first.renders + last.renders, 3);
    EXPECT_TRUE(scene->RemoveRenderDependency(&first));
    EXPECT_EQ(first.scene, nullptr) << "a removed dependency serves no scene";
    EXPECT_FALSE(scene->RemoveRenderDependency(&first));
    EXPECT_EQ(scene->GetRenderDependencies(), (std::vector<IRenderDependency*>{&front, &last}));
    // The scene still holds two of the locals above. Destroying it here, not in TearDown, keeps it
    // from reaching dependencies that died with the test body.
    scene->Destroy();
}

TEST_F(SceneRegistryTest, TheWorldsGlobalRenderViewsServeTheCurrentScene) {
    testing::Journal journal;
    testing::RenderViewsStandIn views(journal, "RenderViewMgr");
    DependencyStandIn global(7, true, true), local(8, true, false);
    views.views = {&global, &local};
    WorldUnits units = World::DefaultUnits();
    units.renderViews = &views;
    World::Instance().SetUnits(units);
    Scene* a = registry.Create(1.0f, 1.0f, 1.0f);
    Scene* b = registry.Create(2.0f, 2.0f, 2.0f);
    // This one goes last as well, so when the global view joins later it lands behind it: entries
    // that go last keep their order of joining.
    DependencyStandIn own(9, true, false);
    a->AddRenderDependency(&own);

    ASSERT_TRUE(registry.SetCurrentScene(a));
    EXPECT_EQ(a->GetRenderDependencies(), (std::vector<IRenderDependency*>{&own, &global}));
    EXPECT_EQ(global.scene, a);
    ASSERT_TRUE(registry.SetCurrentScene(b));
    EXPECT_EQ(a->GetRenderDependencies(), (std::vector<IRenderDependency*>{&own}));
    EXPECT_EQ(b->GetRenderDependencies(), (std::vector<IRenderDependency*>{&global}));
    // Leaving a scene sets the dependency's scene to null, so the old scene must let go before the
    // new one takes over. In the other order the view would end up serving none.
    EXPECT_EQ(global.scene, b);
    EXPECT_EQ(local.scene, nullptr) << "only global views follow the current scene";
    b->Destroy();
    EXPECT_EQ(global.scene, nullptr) << "a destroyed scene lets its global views go";
    ASSERT_TRUE(registry.SetCurrentScene(a));
    ASSERT_TRUE(registry.SetCurrentScene(nullptr));
    EXPECT_EQ(global.scene, nullptr);
    EXPECT_EQ(a->GetRenderDependencies(), (std::vector<IRenderDependency*>{&own}));
    a->Destroy();
    // The units point at the local views, and TearDown clears the registry after they are gone, so
    // the defaults must be back by then.
    World::Instance().SetUnits(World::DefaultUnits());
}

// Plain function pointers are enough because the lambdas capture nothing. Every reading is
// returned as float, so whole-number and fractional settings fit one table.
struct ControllerCase {
    const char* what;
    void (*apply)(IWorldController&);
    float (*read)(IWorldController&);
    float expected;
};

TEST(WorldControllerTest, SettingsAreClampedAndLodDistancesKeptSquared) {
    const ControllerCase cases[] = {
        {"effect level 7", [](IWorldController& c) { c.SetSfxRenderLevel(7); },
         [](IWorldController& c) { return float(c.GetSfxRenderLevel()); }, 4.0f},
        {"effect level -1", [](IWorldController& c) { c.SetSfxRenderLevel(-1); },
         [](IWorldController& c) { return float(c.GetSfxRenderLevel()); }, 0.0f},
        {"sprites 1.5", [](IWorldController& c) { c.SetSpritesPercent(1.5f); },
         [](IWorldController& c) { return c.GetSpritesPercent(); }, 1.0f},
        {"sprites -0.5", [](IWorldController& c) { c.SetSpritesPercent(-0.5f); },
         [](IWorldController& c) { return c.GetSpritesPercent(); }, 0.0f},
        {"hiding time -3", [](IWorldController& c) { c.SetProgressHidingTime(-3); },
         [](IWorldController& c) { return float(c.GetProgressHidingTime()); }, 0.0f},
        {"hiding time 250", [](IWorldController& c) { c.SetProgressHidingTime(250); },
         [](IWorldController& c) { return float(c.GetProgressHidingTime()); }, 250.0f},
    };
    WorldController& controller = WorldController::Instance();
    for (const ControllerCase& item : cases) {
        // Each case starts from the reset state, so a value left by the case before cannot satisfy
        // the check.
        controller.Reset();
        item.apply(controller);
        EXPECT_EQ(item.read(controller), item.expected) << item.what;
    }

    // 10, 30 and 40 read back as their squares. The zero passed second reads back as 400, the
    // square of 20, so here a zero is filled in and not stored as it is.
    controller.SetLodDistances(10.0f, 0.0f, 30.0f, 40.0f);
    EXPECT_EQ(controller.GetLodDistanceSquared(0), 100.0f);
    EXPECT_EQ(controller.GetLodDistanceSquared(1), 400.0f);
    EXPECT_EQ(controller.GetLodDistanceSquared(2), 900.0f);
    EXPECT_EQ(controller.GetLodDistanceSquared(3), 1600.0f);
    // Negative input is clamped before squaring: -5 gives 0, where squaring it directly would give
    // 25.
    controller.SetLodDistances(-5.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_EQ(controller.GetLodDistanceSquared(0), 0.0f);
    EXPECT_EQ(controller.GetLodDistanceSquared(1), 0.0f);
    // Four distances are set, so index 4 is past the end and answers 0.
    EXPECT_EQ(controller.GetLodDistanceSquared(4), 0.0f);
    EXPECT_EQ(World::Instance().GetWorldController(), &controller);
}

// The terrain module as the controller's sampler filter and water technique reach it.
class FilterTerrain final : public ITerrainModule {
public:
    ISceneTerrain* LoadTerrain(const char*, Scene&) override { return nullptr; }
    // Overwrites the pair, so the latest call is what remains.
    void SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) override { given = {filter, maxAnisotropy}; }
    void SetWaterTechType(int32_t type) override { waterType = type; }
    std::vector<uint32_t> given;
    int32_t waterType = -1;
};

TEST(WorldControllerTest, TheWorldsSamplerSettingsReachTheTerrainModuleWhenOneIsLoaded) {
    ITextureSamplerSettings* settings = World::Instance().GetTextureSamplerSettings();
    ASSERT_NE(settings, nullptr);
    // Called before the terrain is plugged in: with no module loaded the call must simply pass.
    settings->SetSamplerFilter(2, 8);
    FilterTerrain terrain;
    GetWorldServices().terrain = &terrain;
    settings->SetSamplerFilter(3, 16);
    WorldController::Instance().SetSamplerFilter(1, 4);
    GetWorldServices().terrain = nullptr;
    EXPECT_EQ(terrain.given, (std::vector<uint32_t>{1, 4}));
}

// A technique extension of one type, as the renderer hands it out.
class KindOfType final : public render::IExtTechnique {
public:
    explicit KindOfType(uint32_t type) : type(type) {}
    uint32_t GetType() override { return type; }
    const char* GetName() override { return "<Kind>"; }
    const char* GetDescription() override { return ""; }
    bool CheckCaps() override { return true; }
    render::IParamTable* GetParamTable() override { return nullptr; }
    void OnExtContext(render::ExtContext&) override {}
    render::IMaterial* GetMaterial() override { return nullptr; }
    void ResetShaderTech(const char*, const char*) override {}

private:
    uint32_t type;
};

TEST(WorldControllerTest, OnlyAWaterTechniqueTheRendererHasReachesTheTerrainModule) {
    zubo::testing::NullRenderer renderer;
    KindOfType simple(render::kExtTechSimpleWater), glow(render::kExtTechGlow);
    renderer.extTechniques = {{render::kExtTechSimpleWater, &simple},
                              {render::kExtTechGlow, &glow},
                              {render::kExtTechAdvancedWater, &simple}};
    SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
    // No terrain is plugged in yet, so this request has no module to go to and must do no harm.
    WorldController::Instance().SetWaterTechnique(8);
    FilterTerrain terrain;
    GetWorldServices().terrain = &terrain;
    // Type 9 on a device the advanced water exceeds gives the simple one: still water.
    struct Case {
        int32_t asked;
        int32_t reached;
    };
    // The cases share one terrain, so their order matters. 9 arrives first, glow and 4 leave that
    // 9 standing, and 8 then replaces it. The number asked for is what arrives, even where the
    // renderer answers 9 with the simple technique.
    for (const Case& c : {Case{9, 9}, Case{render::kExtTechGlow, 9}, Case{4, 9}, Case{8, 8}}) {
        WorldController::Instance().SetWaterTechnique(c.asked);
        EXPECT_EQ(terrain.waterType, c.reached) << c.asked;
    }
    // Both the terrain and the renderer are locals, so the shared slots are emptied before they go
    // out of scope.
    GetWorldServices().terrain = nullptr;
    SetEngineInterface(EngineInterface::kRenderer, nullptr);
}

TEST(WorldControllerTest, EffectSeedsComeFromTwoSeededGenerators) {
    WorldController& controller = WorldController::Instance();
    // Puts both generators back to their seeds; draws made by earlier tests would otherwise have
    // moved them on.
    controller.Reset();
    math3d::Random first, second;
    first.SetSeed(0x12345678);
    second.SetSeed(0x87654321);
    // Draws alternate between the two kinds, so a single shared generator would break the match by
    // the second draw. The bounds must equal the controller's, since they shape each number.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(controller.DrawEffectSeed(false), first.GetInt(0, 1000000));
        EXPECT_EQ(controller.DrawEffectSeed(true), second.GetInt(0, 1000000));
    }
}

TEST_F(SceneRegistryTest, SceneTracksAreMadeByTheTrackFactoryAndFoundByPath) {
    testing::Journal journal;
    testing::PoseTrackFactory factory(journal);
    WorldUnits units = World::DefaultUnits();
    units.trackFactory = &factory;
    World::Instance().SetUnits(units);
    Scene* scene = registry.Create(1.0f, 1.0f, 1.0f);

    ITrack* walk = scene->CreateTrack("walk.trk");
    ITrack* fly = scene->CreateTrack("fly.trk");
    EXPECT_EQ(scene->CreateTrack("missing.trk"), nullptr);
    EXPECT_EQ(scene->FindTrack("fly.trk"), fly);
    EXPECT_EQ(scene->FindTrack("walk.trk"), walk);
    EXPECT_EQ(scene->FindTrack("missing.trk"), nullptr);
    EXPECT_EQ(scene->FindTrack(nullptr), nullptr);
    // The failed creation took no slot: walk is at 0, fly at 1, and 2 is past the end.
    EXPECT_EQ(scene->GetTrack(1), fly);
    EXPECT_EQ(scene->GetTrack(2), nullptr);

    // Removing an unfinished track warns but still goes through: its last reference is dropped and
    // fly moves down from index 1 to 0.
    scene->RemoveTrack(walk);
    EXPECT_TRUE(log.Has(common::kLogLevelWarning, "[WARNING] Track in scene is not finished!"));
    EXPECT_EQ(factory.made[0].references, 0);
    EXPECT_EQ(scene->GetTrack(0), fly);
    // Destroyed while the factory still exists, because the tracks the scene lets go live in the
    // factory's own list.
    scene->Destroy();
    EXPECT_EQ(factory.made[1].references, 0) << "the scene lets its tracks go";
    World::Instance().SetUnits(World::DefaultUnits());
}

// A process that ends without the world's shut-down frees the scenes left as the registry goes, after
// which what they give back (their nodes' pool, the render views) must still be there.
TEST(SceneRegistryAtExitTest, ScenesLeftAtExitGoCleanly) {
    // In this style the child process runs the test binary afresh and not as a copy of the running
    // one, so its singletons do not inherit what earlier tests left.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, which is when the registry frees the
    // scene. A crash there ends the child by a signal or another code, so exit code 0 is the
    // proof.
    EXPECT_EXIT(
        {
            SceneRegistry::Instance().Create(100.0f, 50.0f, 100.0f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zubo::world
