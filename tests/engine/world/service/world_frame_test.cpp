/*
 * Checks the order in which the world starts, steps, renders and shuts down its units, and what it
 * answers when units, renderer or scene are absent. Recording units write a line into a shared
 * journal for the calls they receive, and the tests compare that journal with the expected
 * sequence. The world is a process-wide singleton, so each fixture test hands it fresh recording
 * units first and shuts it down at the end. Further tests cover the loader's type codes, the
 * background material, the box line meshes and the particle counters.
 */
#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_loader.h"
#include "engine/math3d/bounding_box.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitives.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/skel_anims_data_mgr.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_services.h"
#include "engine/world/lighting/render_view.h"
#include "engine/world/lighting/render_view_mgr.h"
#include "tests/engine/world/recording_units.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/null_renderer.h"
#include "tests/engine/world/kept_world_state.h"

namespace zubo::world {
namespace {

using testing::Journal;

// Member order matters here: units is built with a reference to journal, so journal is declared
// first and destroyed later. The state in kept is declared before both, so it is the last of the
// three to go.
class WorldFrameTest : public ::testing::Test {
protected:
    void SetUp() override { World::Instance().SetUnits(units.Units()); }
    // The world outlives the fixture's units: it is shut down before they go.
    void TearDown() override {
        world.Prerelease();
        ClearEngineInterfaces();
    }

    // Returns the entries so far and leaves the journal empty, so an expectation covers just the
    // calls made since the previous Take.
    Journal Take() { return std::exchange(journal, {}); }

    const testing::KeptWorldState kept;
    Journal journal;
    testing::RecordingUnits units{journal};
    World& world = World::Instance();
};

// The comparison is exact, so an added, dropped or reordered start step fails here. The atlas path
// is empty because this test loads no configuration.
TEST_F(WorldFrameTest, InitStartsTheUnitsInOrder) {
    ASSERT_TRUE(world.Init(60));
    EXPECT_EQ(Take(),
              (Journal{"ModelFactory start", "BackgroundAnimLoader start", "TrackDataMgr start",
                       "ParticleRenderService start", "LineUnit start", "SimUiUnit start", "GpuParticleBuffers start",
                       "EffectDataMgr atlas replacement off", "EffectDataMgr atlas ''", "SfxMgr start",
                       "EffectService start", "RenderViewMgr start"}));
    // Every factory under the kind it answers.
    EXPECT_EQ(world.GetObjectFactory(kObjectKindLight), &units.lights);
    EXPECT_EQ(world.GetObjectFactory(kObjectKindCamera), &units.cameras);
    EXPECT_EQ(world.GetObjectFactory(kObjectKindModel), &units.models);
    EXPECT_EQ(world.GetObjectFactory(kObjectKindEffect), &units.effects);
    // The render view manager's default view, made once however often the world starts.
    ASSERT_NE(world.GetDefaultView(), nullptr);
    EXPECT_EQ(world.GetDefaultView()->GetViewId(), 0);
    EXPECT_TRUE(world.GetDefaultView()->GetFlag());
    // The count is taken after the first Init and compared after a second one without a shut-down
    // between them, which would show a view added by the repeated start.
    const size_t views = RenderViewMgr::Instance().GetViewCount();
    ASSERT_TRUE(world.Init(60));
    EXPECT_EQ(RenderViewMgr::Instance().GetViewCount(), views);
}

// Journals the names the loader asks it for.
class RecordingResLoader final : public game::IResLoader {
public:
    // The tag tells the loaders apart in the shared journal: the loader tagged "meshes" asked for
    // "a" writes "meshes a".
    RecordingResLoader(Journal& journal, const char* tag) : journal(journal), tag(tag) {}
    common::AsyncData* Create(const char* name, uint32_t) override {
        journal.push_back(tag + " " + name);
        return nullptr;
    }
    void Notify(void*) override {}
    Journal& journal;
    std::string tag;
};

TEST_F(WorldFrameTest, InitRegistersTheResourceFactoriesByTheirTypeCodes) {
    game::AsyncLoader loader;
    // The loader must be in the services before Init, which registers the factories with it. It is
    // a local object, so the pointer is cleared again at the end of the test.
    GetWorldServices().asyncLoader = &loader;
    RecordingResLoader scenes(journal, "scene files"), meshes(journal, "meshes"), animations(journal, "animations"),
        effectData(journal, "effect data");
    WorldUnits assembled = units.Units();
    assembled.sceneFileLoader = &scenes;
    assembled.meshLoader = &meshes;
    assembled.skelAnimLoader = &animations;
    assembled.effectDataLoader = &effectData;
    world.SetUnits(assembled);
    ASSERT_TRUE(world.Init(60));
    // Drops the start entries, so the next comparison sees only what the four loads write.
    Take();
    // The same name is loaded under each type code, so the tag alone shows which factory was
    // reached: 32 gives scene files, 33 meshes, 34 animations and 35 effect data.
    for (uint32_t type : {32u, 33u, 34u, 35u})
        loader.LoadResSync("a", type);
    EXPECT_EQ(Take(), (Journal{"scene files a", "meshes a", "animations a", "effect data a"}));
    GetWorldServices().asyncLoader = nullptr;
}

TEST(WorldDefaultUnits, TheProgramsMeshAndAnimationManagersServeTheLoader) {
    const WorldUnits defaults = World::DefaultUnits();
    // The cast takes the address of the manager's IResLoader part, which is the pointer the units
    // hold and need not equal the address of the whole object.
    EXPECT_EQ(defaults.meshLoader, static_cast<game::IResLoader*>(&MeshDataMgr::Instance()));
    EXPECT_EQ(defaults.skelAnimLoader, static_cast<game::IResLoader*>(&SkelAnimsDataMgr::Instance()));
}

TEST_F(WorldFrameTest, AModelFactoryThatCannotStartStopsTheInit) {
    // The model factory is the first unit started. When it reports failure Init returns false at
    // once, so the journal ends with its entry and no later unit is started.
    units.models.startResult = false;
    EXPECT_FALSE(world.Init(60));
    EXPECT_EQ(Take(), (Journal{"ModelFactory start"}));
}

TEST_F(WorldFrameTest, WithoutAnyUnitInitSucceeds) {
    // Replaces the fixture's recording units with an empty set. Each stage of the world's life
    // must then pass over the absent units, and the empty journal shows that none of the earlier
    // ones is still called.
    world.SetUnits({});
    EXPECT_TRUE(world.Init(60));
    world.Update(16.0f);
    world.LateUpdate(16.0f);
    world.Prerelease();
    EXPECT_TRUE(journal.empty());
}

TEST_F(WorldFrameTest, UpdateAndLateUpdateStepTheUnitsAndTheCurrentScene) {
    ASSERT_TRUE(world.Init(60));
    Take();
    world.Update(16.0f);
    world.LateUpdate(16.0f);
    // Without a current scene nothing renders, but the model unit's pending list is still flushed.
    EXPECT_EQ(Take(), (Journal{"BackgroundAnimLoader step", "MeshVertexDataMgr step", "EffectCache step",
                               "UpdateRegistry step", "SfxMgr step", "ModelFactory end frame", "SfxMgr end frame"}));

    ASSERT_TRUE(world.SetCurrentScene(world.CreateScene(1.0f, 2.0f, 3.0f, 0)));
    // Node 7 is stepped twice in one frame, once by Update before the scene's own update and once
    // by LateUpdate before the render.
    units.scenes.scene.moving = {7};
    world.Update(16.0f);
    world.LateUpdate(16.0f);
    EXPECT_EQ(Take(), (Journal{"BackgroundAnimLoader step", "MeshVertexDataMgr step", "EffectCache step",
                               "scene step node 7", "scene update", "scene vegetation hitters", "UpdateRegistry step",
                               "SfxMgr step", "scene step node 7", "scene render 0 0 0 1.000000",
                               "ModelFactory end frame", "SfxMgr end frame"}));
}

TEST_F(WorldFrameTest, TheMovingListIsWalkedByIndexWithItsLengthReadAgain) {
    ASSERT_TRUE(world.SetCurrentScene(world.CreateScene(0.0f, 0.0f, 0.0f, 0)));
    testing::RecordingScene& scene = units.scenes.scene;
    // The first walk goes by index. At 0 node 1 is removed and the list becomes {3, 2}; at 1 node
    // 2 appends 4, giving {3, 2, 4}; at 2 node 4 is stepped. Node 3 moved to an index already
    // passed, so it is missed until the next frame. An iterator or a length saved beforehand would
    // not survive these changes.
    scene.moving = {1, 2, 3};
    // Node 1 arrives and leaves (node 3 takes its place and waits for the next walk); node 2 brings
    // node 4, which is stepped in the same walk.
    scene.actions[1] = [](testing::RecordingScene& s) {
        s.RemoveMoving(1);
        // Each action erases its own entry, so it runs once and the second LateUpdate walks the
        // list {3, 2, 4} unchanged.
        s.actions.erase(1);
    };
    scene.actions[2] = [](testing::RecordingScene& s) {
        s.moving.push_back(4);
        s.actions.erase(2);
    };
    world.LateUpdate(16.0f);
    EXPECT_EQ(Take(), (Journal{"scene step node 1", "scene step node 2", "scene step node 4",
                               "scene render 0 0 0 1.000000", "ModelFactory end frame", "SfxMgr end frame"}));
    world.LateUpdate(16.0f);
    EXPECT_EQ(Take(), (Journal{"scene step node 3", "scene step node 2", "scene step node 4",
                               "scene render 0 0 0 1.000000", "ModelFactory end frame", "SfxMgr end frame"}));
}

TEST_F(WorldFrameTest, PrereleaseShutsTheUnitsDownInOrder) {
    ::zubo::testing::NullRenderer renderer;
    // The particle service's shutdown entry appears in the list below only with a renderer
    // registered; WithoutTheRendererTheParticleServiceIsNotShutDown covers the other case.
    SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
    ASSERT_TRUE(world.Init(60));
    Take();
    world.Prerelease();
    EXPECT_EQ(Take(), (Journal{"EffectCache clear",
                               "SceneMgr clear",
                               "LightFactory clear",
                               "CameraFactory clear",
                               "ModelFactory clear",
                               "SfxMgr clear",
                               "TrackFactory clear",
                               "EffectDataMgr clear",
                               "MeshDataMgr clear",
                               "SkelAnimsDataMgr clear",
                               "EffectDataMgr release caches",
                               "MeshDataMgr release caches",
                               "TrackDataMgr clear",
                               "TrackDataMgr shutdown",
                               "ParticleRenderService shutdown",
                               "SfxMgr shutdown",
                               "LineUnit shutdown",
                               "GpuParticleBuffers shutdown",
                               "SimUiUnit shutdown",
                               "VegetationHitters shutdown",
                               "TextObjectFactory shutdown",
                               "SimUiFactory shutdown",
                               "BackgroundAnimLoader shutdown"}));
    // The world keeps no factory of the units it was shut down with, and a second shut-down clears none.
    EXPECT_EQ(world.GetObjectFactory(kObjectKindModel), nullptr);
    EXPECT_EQ(world.GetObjectFactory(kObjectKindLight), nullptr);
    world.Prerelease();
    // The journal was emptied after the first shut-down, so this counts only what the second one
    // wrote.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ModelFactory clear"), 0);
}

// Journals the built-in materials it is asked for, each a counted stand-in, and makes real line meshes.
class BuiltinRenderer final : public ::zubo::testing::NullRenderer {
public:
    // Registers itself as the engine's renderer, so it has to be built before the world's Init for
    // the start steps to find it.
    explicit BuiltinRenderer(Journal& journal) : journal(journal) {
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this));
    }
    render::IMaterial* GetBuiltinMaterial(int32_t kind, int32_t variant) override {
        journal.push_back("Renderer builtin material " + std::to_string(kind) + "," + std::to_string(variant));
        // The renderer owns the materials and hands out plain pointers. Holding them by unique_ptr
        // keeps those pointers valid as the vector grows and lets a test read the reference count
        // after the world has let go.
        return materials.emplace_back(std::make_unique<render::stand_in::StandInMaterial>()).get();
    }
    render::IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        return meshes.emplace_back(std::make_unique<render::Primitives>(*this, type, layout, flag)).get();
    }
    Journal& journal;
    std::vector<std::unique_ptr<render::stand_in::StandInMaterial>> materials;
    std::vector<std::unique_ptr<render::Primitives>> meshes;
};

TEST_F(WorldFrameTest, TheBackgroundMaterialIsMadeAfterTheParticleServiceAndReleasedAtPrerelease) {
    BuiltinRenderer renderer(journal);
    ASSERT_TRUE(world.Init(60));
    const Journal steps = Take();
    // The position is searched for instead of fixed, so the test depends on the neighbours of the
    // material's entry and not on how many units start earlier.
    const auto particles = std::find(steps.begin(), steps.end(), "ParticleRenderService start");
    ASSERT_NE(particles, steps.end());
    ASSERT_NE(particles + 1, steps.end());
    EXPECT_EQ(*(particles + 1), "Renderer builtin material 1,10");
    EXPECT_EQ(*(particles + 2), "LineUnit start");
    ASSERT_EQ(renderer.materials.size(), 1u);
    EXPECT_EQ(world.GetBackgroundMaterial(), renderer.materials[0].get());
    world.Prerelease();
    // The count falls to zero because the world held the one reference; the object itself still
    // belongs to the renderer and can be read.
    EXPECT_EQ(renderer.materials[0]->references, 0);
    EXPECT_EQ(world.GetBackgroundMaterial(), nullptr);
}

TEST_F(WorldFrameTest, BoxLinesAreTheTwelveEdgesOfTheBoxInGreen) {
    BuiltinRenderer renderer(journal);
    ASSERT_TRUE(world.Init(60));
    Take();
    render::IPrimitives* lines = world.CreateBoxLines();
    ASSERT_NE(lines, nullptr);
    render::IPrimitives* second = world.CreateBoxLines();
    ASSERT_EQ(renderer.meshes.size(), 2u);
    EXPECT_EQ(second, renderer.meshes[1].get());
    // Two meshes were made but the journal holds one request, so the second mesh reuses the line
    // material.
    EXPECT_EQ(Take(), Journal{"Renderer builtin material 0,0"}) << "made once and kept";
    // Index 0 is the background material made during Init, which leaves index 1 for the lines.
    EXPECT_EQ(lines->GetMaterial(), renderer.materials[1].get());
    EXPECT_EQ(lines->GetPrimitiveType(), render::kPrimitiveLineList);
    // Twelve lines with two vertices each give the 24 vertices that are walked below.
    EXPECT_EQ(lines->GetDrawCount(), 12u);

    math3d::BoundingBox box;
    box.min = {-1.0f, 2.0f, 3.0f};
    box.max = {4.0f, 5.5f, 9.0f};
    World::DrawBoxLines(box, *lines);
    // Eigen's corners of the same box: every segment joins two corners that differ along one axis,
    // and the twelve segments are the box's twelve edges.
    const Eigen::AlignedBox3f reference(Eigen::Vector3f(-1, 2, 3), Eigen::Vector3f(4, 5.5f, 9));
    // Returns the index of the box corner at this position, or -1 if it is none of the eight. In
    // Eigen's numbering each bit picks the minimum or maximum on one axis: corner 0 is (-1, 2, 3),
    // corner 1 is (4, 2, 3) and corner 5 is (4, 2, 9). Exact comparison works because these
    // coordinates have exact float values.
    auto cornerOf = [&reference](const float* position) {
        for (int corner = 0; corner < 8; ++corner) {
            if (reference.corner(static_cast<Eigen::AlignedBox3f::CornerType>(corner)) ==
                Eigen::Vector3f(position[0], position[1], position[2]))
                return corner;
        }
        return -1;
    };
    std::set<std::pair<int, int>> edges;
    for (uint32_t vertex = 0; vertex < 24; vertex += 2) {
        const int a = cornerOf(static_cast<const float*>(lines->GetVertex(vertex)));
        const int b = cornerOf(static_cast<const float*>(lines->GetVertex(vertex + 1)));
        ASSERT_GE(a, 0) << vertex;
        ASSERT_GE(b, 0) << vertex;
        // The XOR has one bit for each axis on which the ends differ. Corners 1 and 5 give 4, a
        // single bit and so an edge; corners 0 and 3 give 3, two bits and so a diagonal of a face.
        EXPECT_EQ(__builtin_popcount(static_cast<unsigned>(a ^ b)), 1) << vertex;
        // Putting the smaller index first makes a segment and its reverse the same entry. Twelve
        // entries from twelve segments then mean that no edge is drawn twice and none is left out.
        edges.insert({std::min(a, b), std::max(a, b)});
        for (uint32_t end : {vertex, vertex + 1}) {
            uint32_t color = 0;
            lines->GetColor(&color, end);
            EXPECT_EQ(color, 0xFF00FF00u) << end;
        }
    }
    EXPECT_EQ(edges.size(), 12u);

    // Any other mesh is left alone.
    render::Primitives triangles(renderer, render::kPrimitiveTriangleList, 0x42, 0);
    triangles.Create(12, 36, 0, false);
    World::DrawBoxLines(box, triangles);
    // The box has no corner with x equal to 0, so a zero here shows that no corner was written
    // into this vertex.
    EXPECT_EQ(static_cast<const float*>(triangles.GetVertex(0))[0], 0.0f);
    // The material may have other holders, such as the two meshes that use it, so the test looks
    // for a drop of one and not for zero.
    const int held = renderer.materials[1]->references;
    // Called here and not left to TearDown, because the renderer and its materials are local and
    // are gone by then.
    world.Prerelease();
    EXPECT_EQ(renderer.materials[1]->references, held - 1) << "the world gives its reference back";
}

TEST_F(WorldFrameTest, WithoutTheRendererTheParticleServiceIsNotShutDown) {
    ASSERT_TRUE(world.Init(60));
    Take();
    world.Prerelease();
    const Journal steps = Take();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "ParticleRenderService shutdown"), 0);
    // The shut-down still runs through to its last step; only the particle service is passed over.
    EXPECT_EQ(steps.back(), "BackgroundAnimLoader shutdown");
}

TEST_F(WorldFrameTest, TheParticleCountersLastTheirFrame) {
    // The two counters are cleared at different points, so different amounts are used to tell them
    // apart: Update turns 5 and 3 into 0 and 3.
    world.AddUpdatedParticles(5);
    world.AddDrawnParticles(3);
    EXPECT_EQ(world.GetTotalParticleNum(), 5);
    EXPECT_EQ(world.GetDrawnParticleNum(), 3);
    // The update clears what was updated, the end of the render what was drawn.
    world.Update(16.0f);
    EXPECT_EQ(world.GetTotalParticleNum(), 0);
    EXPECT_EQ(world.GetDrawnParticleNum(), 3);
    // Particles counted after Update belong to this frame. The 2 survives LateUpdate and stays
    // readable until the next Update clears it.
    world.AddUpdatedParticles(2);
    world.LateUpdate(16.0f);
    EXPECT_EQ(world.GetTotalParticleNum(), 2);
    EXPECT_EQ(world.GetDrawnParticleNum(), 0);
}

TEST_F(WorldFrameTest, SceneOperationsAnswerAsWithNoSceneWithoutTheRegistry) {
    // Without the scene registry creation yields null and the count is zero, yet setting a null
    // scene still succeeds. The vegetation switch does not hold either: it reads false right after
    // being set to true.
    world.SetUnits({});
    EXPECT_EQ(world.CreateScene(0.0f, 0.0f, 0.0f, 0), nullptr);
    EXPECT_EQ(world.GetCurrentScene(), nullptr);
    EXPECT_EQ(world.GetSceneCount(), 0);
    EXPECT_TRUE(world.SetCurrentScene(nullptr));
    world.SetVegetationSwitch(true);
    EXPECT_FALSE(world.GetVegetationSwitch());
}

TEST_F(WorldFrameTest, AForeignSceneIsNotMadeCurrent) {
    // This scene has the right type but was not made through the world, so it is refused and the
    // current scene stays null. A scene from CreateScene is accepted, and with it the vegetation
    // switch keeps its value.
    testing::RecordingScene stranger(journal);
    EXPECT_FALSE(world.SetCurrentScene(&stranger));
    EXPECT_EQ(world.GetCurrentScene(), nullptr);
    ASSERT_TRUE(world.SetCurrentScene(world.CreateScene(0.0f, 0.0f, 0.0f, 0)));
    world.SetVegetationSwitch(true);
    EXPECT_TRUE(world.GetVegetationSwitch());
}

}  // namespace
}  // namespace zubo::world
