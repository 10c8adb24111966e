// world.create_model_async, create_sfx_async, create_res_object and set_render_quality with the
// asynchronous loader's worker running: models and effects of the world suites' fixtures made in the background and
// handed to the script's callback on a later pass of the game's queue.
#include <Python.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_sfx.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/sfx_cache.h"
#include "engine/world/effects/leading_fx_base.h"
#include "engine/world/effects/weather_particle_effect.h"
#include "engine/world/service/world.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "tests/engine/world/python/skinned_model_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

using python::testing::Eval;

// The model fixtures and the effect suite's files in one scratch folder, served through the loader,
// whose worker runs while a test lasts.
class AsyncCreationScriptTest : public testing::SkinnedModelFixture {
protected:
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        std::filesystem::copy(ZUBO_MODEL_FIXTURES, folder.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::copy(
            ZUBO_SFX_FILES, folder.Path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        own = std::make_unique<zubo::testing::ResFolderFiles>(folder.Path().c_str());
        loader.RegisterResLoader(MeshData::kResType, &MeshDataMgr::Instance());
        loader.RegisterResLoader(SfxFileData::kResourceType, &SfxDataMgr::Instance());
        SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
        GetWorldServices().asyncLoader = &loader;
        ASSERT_TRUE(Run(std::string(kMatrixHelpers) + "heard = []\n"
                                                      "def hear(obj, data, task):\n"
                                                      "    heard.append((type(obj).__name__, data, task.valid))\n"
                                                      "    kept.append(obj)\n"
                                                      "kept = []\n"));
    }
    void TearDown() override {
        loader.Stop();
        SfxCache::Instance().Clear();
        SkinnedModelFixture::TearDown();
        SfxFactory::Instance().DestroyAll();
        SfxDataMgr::Instance().DeleteAll();
        GetWorldServices().asyncLoader = nullptr;
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
        own.reset();
    }
    // Passes of the game's queue until the script heard `count` callbacks (bounded: a lost callback
    // fails the test, it does not hang it).
    void PassUntilHeard(int count) {
        for (int pass = 0; pass < 4000; ++pass) {
            game.queue.ProcessEvents();
            if (std::stoi(Eval("len(heard)")) >= count)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "heard " << Eval("heard");
    }

    zubo::testing::ScratchFolder folder{"async_creation"};
    std::unique_ptr<zubo::testing::ResFolderFiles> own;
    game::AsyncLoader loader;
};

// The callback comes on a later pass with (object, data or None, handle), the handle no longer valid in
// it; a file that gives nothing hands over None.
TEST_F(AsyncCreationScriptTest, ModelsAndEffectsReachTheCallbackOnALaterPass) {
    loader.Start(nullptr);
    ASSERT_TRUE(
        Run("t = world.create_model_async('head.gim', hear)\n"
            "u = world.create_sfx_async('fx/script.sfx', hear, 'fx', 3)\n"
            "v = world.create_model_async('none.gim', hear, 7)\n"));
    ExpectShown({{"(type(t).__name__, str(t), heard)", "('async_task', 'head.gim', [])"}});
    PassUntilHeard(3);
    ExpectShown({
        {"sorted(heard)", "[('NoneType', 7, False), ('model', None, False), ('sfx', 'fx', False)]"},
        {"t.state", "<error: exceptions.RuntimeError: Invalid async_task, which has been destroyed!>"},
        {"[o.script_created for o in kept if o is not None]", "[True, True]"},
        {"[o.get_subfx_count() for o in kept if type(o) is world.sfx]", "[4]"},
        {"len(world.get_all_model())", "1"},
    });
    ASSERT_TRUE(Run("del kept[:]\n"));
    EXPECT_EQ(Eval("len(world.get_all_model())"), "0") << "the handle owned the new model";
}

// Many creations at once, models and effects of shared files, while the worker makes them (the
// ThreadSanitizer pass runs this).
TEST_F(AsyncCreationScriptTest, ManyCreationsWhileTheWorkerRuns) {
    loader.Start(nullptr);
    ASSERT_TRUE(
        Run("for i in range(24):\n"
            "    if i % 3 == 2:\n"
            "        world.create_sfx_async('fx/script.sfx', hear, i)\n"
            "    else:\n"
            "        world.create_model_async(('head.gim', 'skin_body.gim')[i % 3], hear, i)\n"));
    PassUntilHeard(24);
    ExpectShown({{"sorted(d for n, d, v in heard) == range(24)", "True"},
                 {"sorted(set(n for n, d, v in heard))", "['model', 'sfx']"},
                 {"len(world.get_all_model())", "16"}});
}

// A task cancelled before the worker ran it makes nothing and calls nothing; its handle reads 2.
TEST_F(AsyncCreationScriptTest, ACancelledCreationMakesAndCallsNothing) {
    ASSERT_TRUE(Run("t = world.create_model_async('head.gim', hear)\nt.cancel()\n"));
    EXPECT_EQ(Eval("(t.state, t.valid)"), "(2, False)");
    const int32_t models = ModelFactory::Instance().GetLiveCount();
    loader.Start(nullptr);
    for (int pass = 0; pass < 4000 && game.queue.GetEventCount() != 0; ++pass) {
        game.queue.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
    EXPECT_EQ(Eval("heard"), "[]");
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), models);
}

// Refused arguments raise before a task or an event exists.
TEST_F(AsyncCreationScriptTest, RefusedArgumentsStartNothing) {
    ExpectShown({
        {"world.create_model_async('head.gim', hear, None, 0)",
         "<error: exceptions.TypeError: ASYNC_NONE is invalid!>"},
        {"world.create_sfx_async('fx/script.sfx', 5)", "<error: exceptions.TypeError: Invalid callback!>"},
        {"world.create_sfx_async('fx/script.sfx', hear, None, 2, {1: 2})",
         "<error: exceptions.TypeError: Only PyDict with string keys can be used in .>"},
        {"world.create_sfx_async('fx/script.sfx', hear, None, 2, [1])",
         "<error: exceptions.TypeError: params must be a dict or None!>"},
        {"world.create_sfx_async('fx/script.sfx', hear, None, 2, {'position': 1})",
         "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"world.create_model_async(5, hear)", "<error: exceptions.TypeError: argument 1 must be string, not int>"},
    });
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
}

// The params' settings reach the new effects: one on the caster's socket with its leading end on the
// connect model's socket, one in the current scene at the given place, scale, level and visibility.
TEST_F(AsyncCreationScriptTest, ParamsPlaceTheNewEffect) {
    loader.Start(nullptr);
    ASSERT_TRUE(
        Run("world.set_active_scene(scene)\nskin = world.model('skin_body.gim', None)\nskin.name = 'skin'\n"
            "scene.add_object(skin)\n"
            "world.create_sfx_async('fx/script.sfx', hear, 'hung', 2, {'caster_model': 'skin', 'common_socket': "
            "'toe', 'connect_model': 'skin', 'connect_socket': 'mark'})\n"
            "world.create_sfx_async('fx/script.sfx', hear, 'placed', 2, {'position': math3d.vector(1, 2, 3), "
            "'scale': math3d.vector(2, 2, 2), 'render_level': 2, 'visible': 0, 'ignored': 1})\n"));
    PassUntilHeard(2);
    ASSERT_TRUE(
        Run("byname = dict((d, o) for (n, d, v), o in zip(heard, kept))\n"
            "hung, placed = byname['hung'], byname['placed']\n"));
    ExpectShown({
        {"skin.get_socket_objects('toe') == [hung]", "True"},
        {"scene.get_sfx(str(placed)) is placed", "True"},
        {"(vec(placed.position), vec(placed.scale), placed.render_level, placed.visible)",
         "([1.0, 2.0, 3.0], [2.0, 2.0, 2.0], 2, False)"},
        {"(hung.render_level, hung.visible)", "(4, True)"},
    });
    auto* lead = dynamic_cast<LeadingFxBase*>(
        dynamic_cast<FxGroup*>(SfxOfScript(PyDict_GetItemString(Globals(), "hung")))->FindSubFx("lead"));
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->GetFollowedModel(), static_cast<ISfxHostModel*>(ModelNamed("skin")));
    EXPECT_EQ(lead->GetSocketIndex(), 1);
    ASSERT_TRUE(Run("world.set_active_scene(None)\n"));
}

// One table for the two ways an effect is placed: create_sfx_async's params and a weather particle
// effect's record, placed when the effect is enabled. On a socket or a bone of the skinned leg, a missing
// socket or bone (logged, the effect left in the scene), a missing effect (logged, nothing placed). On the
// bone the effect's world matrix is numpy's product of its offset and the bone's world matrix
// (tests/fixtures/world/effect_offset_reference.py); the record's offset also turns it.
TEST_F(AsyncCreationScriptTest, EffectsArePlacedByParamsAndByRecordsAlike) {
    loader.Start(nullptr);
    SetEnvEffectPlacer(&PlaceEnvEffectRecord);
    ASSERT_TRUE(
        Run("world.set_active_scene(scene)\nskin = world.model('skin_body.gim', None)\nskin.name = 'skin'\n"
            "scene.add_object(skin)\nfoot = flat(skin.get_bone_matrix('foot', world.SPACE_TYPE_WORLD))\n"));
    Model* skin = ModelNamed("skin");
    ASSERT_NE(skin, nullptr);
    const struct {
        const char* name;
        const char* file;
        const char* params;
        EffectPlacement record;
        const char* logged;
        // 0 in the scene, 1 on the toe socket, 2 on the foot bone, -1 nothing placed.
        int place;
    } cases[] = {
        {"socket",
         "fx/script.sfx",
         "{'caster_model': 'skin', 'common_socket': 'toe'}",
         {.attach = true, .model = "skin", .socket = "toe"},
         nullptr,
         1},
        {"bone",
         "fx/script.sfx",
         "{'caster_model': 'skin', 'common_bone': 'foot', 'position': math3d.vector(0.5, 0.25, -1)}",
         {.position = Vector3(0.5f, 0.25f, -1.0f),
          .rotation = Vector3(0.3f, -0.6f, 1.1f),
          .attach = true,
          .model = "skin",
          .bone = "foot"},
         nullptr,
         2},
        {"no socket",
         "fx/script.sfx",
         "{'caster_model': 'skin', 'common_socket': 'wing'}",
         {.attach = true, .model = "skin", .socket = "wing"},
         "ERROR: no socket named wing with model skin_body.gim",
         0},
        {"no bone",
         "fx/script.sfx",
         "{'caster_model': 'skin', 'common_bone': 'wing'}",
         {.attach = true, .model = "skin", .bone = "wing"},
         "ERROR: no bone named wing with model skin_body.gim",
         0},
        {"no effect",
         "fx/none.sfx",
         "{'caster_model': 'skin', 'common_socket': 'toe'}",
         {.attach = true, .model = "skin", .socket = "toe"},
         "[ERROR]: Create sfx fx/none.sfx Failed!!",
         -1},
    };
    const int toe = skin->FindSocket("toe");
    auto expectPlaced = [&](SfxBase* effect, int place, const Vector3& rotation, const Vector3& position,
                            const std::string& label) {
        if (place < 0) {
            EXPECT_EQ(effect, nullptr) << label;
            return;
        }
        ASSERT_NE(effect, nullptr) << label;
        ISpaceNode* node = effect->GetSpaceNode();
        ASSERT_NE(node, nullptr) << label;
        if (place == 0) {
            EXPECT_NE(node->GetParent(), skin->GetSpaceNode()) << label;
            return;
        }
        EXPECT_EQ(node->GetParent(), skin->GetSpaceNode()) << label;
        if (place == 1) {
            uint16_t socket = 0xFFFF;
            node->GetBindInfo(&socket, nullptr, nullptr, nullptr);
            EXPECT_EQ(socket, toe) << label;
            return;
        }
        std::string foot = python::testing::Eval("' '.join('%.9g' % v for v in foot)");
        char offset[128];
        std::snprintf(offset, sizeof(offset), " %.9g %.9g %.9g %.9g %.9g %.9g", position.x, position.y, position.z,
                      rotation.x, rotation.y, rotation.z);
        std::istringstream expected(zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " +
                                                                 ZUBO_EFFECT_OFFSET_REFERENCE + " " +
                                                                 foot.substr(1, foot.size() - 2) + offset));
        const Matrix& world = node->GetWorldMatrix();
        for (int i = 0; i < 16; ++i) {
            float value = 0.0f;
            ASSERT_TRUE(expected >> value) << label;
            EXPECT_NEAR(world.m[i / 4][i % 4], value, 1e-4f) << label << " " << i;
        }
    };
    for (const auto& c : cases) {
        own->log.Clear();
        ASSERT_TRUE(Run(std::string("heard = []\nkept = []\nworld.create_sfx_async('") + c.file + "', hear, '" +
                        c.name + "', 2, " + c.params + ")\n"));
        PassUntilHeard(1);
        SfxBase* made = SfxOfScript(PyList_GetItem(PyDict_GetItemString(Globals(), "kept"), 0));
        expectPlaced(made, c.place, Vector3(), c.record.position, std::string("params ") + c.name);
        if (c.logged != nullptr) {
            EXPECT_TRUE(own->log.Contains(c.logged)) << c.name;
        }

        own->log.Clear();
        WeatherParticleEffectUniqueModel weather(c.name);
        weather.SetEffectRecord(c.file, c.record);
        EXPECT_EQ(weather.GetEffectObject(), nullptr) << "placed once enabled";
        weather.Enable(true);
        EXPECT_EQ(weather.IsEffectObjectPlaced(), c.place >= 0) << c.name;
        expectPlaced(weather.GetEffectObject(), c.place, c.record.rotation, c.record.position,
                     std::string("record ") + c.name);
        if (c.logged != nullptr) {
            EXPECT_TRUE(own->log.Contains(c.logged)) << c.name;
        }
    }
    SetEnvEffectPlacer(nullptr);
    ASSERT_TRUE(Run("world.set_active_scene(None)\n"));
}

// A quality waits for the loader's turn and reaches the current scene on a later pass, then the callback;
// a quality above 4 is ignored and a refused argument raises.
TEST_F(AsyncCreationScriptTest, ARenderQualityReachesTheSceneThenTheCallbackOnALaterPass) {
    loader.Start(nullptr);
    ASSERT_TRUE(Run("world.set_active_scene(scene)\nignored = []\n"));
    ExpectShown({{"world.set_render_quality(5, ignored.append)", "None"},
                 {"world.set_render_quality('high')", "<error: exceptions.TypeError: invalid parameter!>"},
                 {"world.set_render_quality(1, 5)", "<error: exceptions.TypeError: invalid parameter!>"}});
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
    ASSERT_TRUE(
        Run("world.set_render_quality(2, lambda q: heard.append((q, scene.render_quality_value)))\n"
            "world.set_render_quality(3)\n"));
    EXPECT_EQ(Eval("(scene.render_quality_value, heard)"), "(0, [])");
    PassUntilHeard(1);
    for (int pass = 0; pass < 4000 && game.queue.GetEventCount() != 0; ++pass) {
        game.queue.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ExpectShown({{"heard", "[(2, 2)]"}, {"scene.render_quality_value", "3"}, {"ignored", "[]"}});
    ASSERT_TRUE(Run("world.set_active_scene(None)\n"));
}

// The effect cache preloads a name it was asked for and does not keep through the creation task; the
// finished effect is kept and the next ask takes it.
TEST_F(AsyncCreationScriptTest, TheEffectCachePreloadsThroughTheCreationTask) {
    loader.Start(nullptr);
    SfxCache& cache = SfxCache::Instance();
    EXPECT_EQ(cache.Take("fx/script.sfx"), nullptr);
    EXPECT_EQ(cache.GetPendingCount(), 1u);
    for (int pass = 0; pass < 4000 && cache.GetPendingCount() != 0; ++pass) {
        cache.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(cache.GetPendingCount(), 0u);
    EXPECT_EQ(cache.GetCount(), 1u);
    SfxBase* effect = cache.Take("fx/script.sfx");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsGroup());
    EXPECT_EQ(dynamic_cast<FxGroup*>(effect)->GetSubFxCount(), 4u);
    effect->GetSpaceNode()->Release();
}

// A resource made at once, or in the background with its callback given (object[, data]).
TEST_F(AsyncCreationScriptTest, ResourceObjectsLoadNowOrCallBack) {
    loader.Start(nullptr);
    ASSERT_TRUE(
        Run("now = world.create_res_object('head.gim', world.RES_TYPE_MESH, 0, hear)\n"
            "def res(*args):\n    heard.append(tuple(type(a).__name__ for a in args))\n"
            "later = world.create_res_object('skin_body.gim', world.RES_TYPE_MESH, 2, res)\n"
            "other = world.create_res_object('fx/script.sfx', world.RES_TYPE_SFX, 2, res, 'data')\n"));
    EXPECT_EQ(Eval("type(now).__name__"), "'shared_object'");
    PassUntilHeard(2);
    ExpectShown({{"sorted(heard)", "[('shared_object',), ('shared_object', 'str')]"},
                 {"world.create_res_object('none.gim', world.RES_TYPE_MESH)",
                  "<error: exceptions.ValueError: resource [none.gim] create error!>"},
                 {"world.model(now, None).get_submesh_count() > 0", "True"},
                 {"world.sfx(other).get_subfx_count()", "4"}});
}

}  // namespace
}  // namespace zubo::world
