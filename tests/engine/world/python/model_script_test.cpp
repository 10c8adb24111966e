/*
 * Runs Python snippets against world.model, the scene's queries and the world's level-of-detail
 * and effect functions, and checks both what the script sees and the C++ objects behind it. Run
 * executes statements that bind models to script globals, ExpectShown evaluates expressions and
 * compares their shown text, and ModelNamed leads from a global to its C++ model. Rows of one
 * table run in order on the same objects, so a later row often depends on what an earlier one
 * wrote or failed to write. The interpreter, the registries and the world switches outlive a
 * single test: TearDown drops the globals and clears the registries, while tests that change the
 * world switches put them back themselves.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/python/binding/math3d_module.h"
#include "engine/render/ext/pre_pass_technique.h"
#include "engine/render/i_ext_technique.h"
#include "engine/render/light_probe_grid.h"
#include "engine/python/shared_object_type.h"
#include "engine/utils/hashing.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/effects/environment_effect_mgr.h"
#include "engine/world/effects/weather_particle_effect.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/model_objects/anim_event_dispatch.h"
#include "engine/world/model_objects/trigger_ex.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/veg_hitter.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world {
namespace {

// An expression and the text it must show. Results appear as Python 2 prints them inside
// containers, so a string keeps its quotes and an unsigned number its L, as in "9L"; an exception
// shows as "<error: type: message>".
struct ScriptCase {
    const char* code;
    const char* shown;
};

// A loaded resource that is not skeletal data.
class OtherResource final : public common::AsyncData {
public:
    // Already loaded on creation, so that a loader that refuses it does so for its type and not
    // because it is still pending.
    OtherResource() : AsyncData("ui/icons.tg") { SetState(kLoaded); }
    int32_t GetProgress() override { return 0; }
    void Start() override {}
    int32_t Load() override { return 0; }
    // Deletes itself, so it has to be created with new and must not be touched after its release.
    void Release() override { delete this; }
};

// world.model and the scene's model lookups, picking and box queries in the embedded interpreter, over
// head.gim: one sub-mesh whose box is centred at (0, 5, 0) with half extents 0.5.
class ModelScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The interpreter is started once for the process and is not shut down between tests, so
        // module state and globals carry over unless TearDown removes them. Both modules have to
        // be set up before the snippet imports them.
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        ASSERT_TRUE(Run("import world, math3d\nscene = world.scene()\n"));
    }
    void TearDown() override {
        // Dropping the globals first releases the script's handles while the scene and the mesh
        // data still exist. The keys are copied into a list because the loop deletes from the
        // dictionary it walks. The loop variable is itself a global, so the loop passes over it
        // and it is deleted last.
        ASSERT_TRUE(
            Run("for name in list(globals().keys()):\n"
                "    if not name.startswith('__') and name not in ('world', 'math3d', 'name'):\n"
                "        del globals()[name]\n"
                "del name\n"));
        SceneRegistry::Instance().Clear();
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
        // The factory sits in a singleton and would reach the next test; the tests with skinned
        // models register it again for themselves.
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
    }

    static bool Run(const std::string& code) { return python::testing::Exec(code); }
    // The rows are expressions, where an assignment is not allowed, so they write through setattr.
    // It returns None, and "setattr(m, 'x', v) or m.x" goes on to show the value read back. EXPECT
    // lets the remaining rows run after a mismatch.
    static void ExpectShown(const std::vector<ScriptCase>& cases) {
        for (const ScriptCase& item : cases)
            EXPECT_EQ(python::testing::Eval(item.code), item.shown) << item.code;
    }
    // The model behind a script global.
    static Model* ModelNamed(const char* global) {
        // These calls return borrowed references, so nothing is released here, and a missing name
        // gives null without raising. The model pointer is borrowed as well: it is good only while
        // something, such as the script global, keeps the model.
        PyObject* wrapper = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), global);
        return wrapper != nullptr ? ModelOfScript(wrapper) : nullptr;
    }
    // Places the model of a script global at the point, flushed as the scene's update does, so that its
    // culling sphere follows.
    static void Place(const char* global, const Vector3& position) {
        // A fatal assertion leaves only this function; the test that called Place goes on.
        Model* model = ModelNamed(global);
        ASSERT_NE(model, nullptr) << global;
        model->GetSpaceNode()->SetPosition(position);
        static_cast<SpaceNode*>(model->GetSpaceNode())->Flush();
    }

    // Serves the fixture folder as the resource root and collects the log lines that the tests
    // look up through files.log.
    zubo::testing::ResFolderFiles files{ZUBO_MODEL_FIXTURES};
    testing::RenderStandIn renderer;
};

TEST_F(ModelScriptTest, AModelIsMadeFromAFileIntoTheSceneAndFoundThere) {
    // The two models differ only in the scene argument. "loose" gets a space node too, as the last
    // check shows, but the scene neither counts it nor finds it by name.
    ASSERT_TRUE(Run("m = world.model('head.gim', scene)\nloose = world.model('head.gim', None)\n"));
    // The order matters: pick_type, volume and flag are read back right after each write, and a
    // refused 'x' comes before the good value. 0x8 | 1 reads as 9L because the flag is unsigned.
    // keep_private_visible can be written but not read. An index that the scene lacks gives None,
    // while None as the key raises.
    ExpectShown({
        {"str(m) == m.name and m.name.startswith('model_')", "True"},
        {"m.script_created", "True"},
        {"(m.get_segment_count(), m.get_submesh_count(), m.get_submesh_name(0))", "(1, 1, 'head0')"},
        {"m.get_file_path()", "'head.gim'"},
        {"m.get_geometry_info()", "(3, 1)"},
        {"(m.pick_type, m.has_picker(), m.is_transparent(), m.volume)", "(2, False, False, 1.0)"},
        {"setattr(m, 'pick_type', 'x')", "<error: exceptions.TypeError: an integer is required>"},
        {"setattr(m, 'pick_type', 3) or m.pick_type", "3"},
        {"setattr(m, 'volume', 'x')", "<error: exceptions.TypeError: a float is required>"},
        {"setattr(m, 'volume', 0.5) or m.volume", "0.5"},
        {"setattr(m, 'flag', 'x')", "<error: exceptions.TypeError: an integer is required>"},
        {"setattr(m, 'flag', 0x8 | 1) or m.flag", "9L"},
        {"setattr(m, 'keep_private_visible', True)", "None"},
        {"m.keep_private_visible",
         "<error: exceptions.AttributeError: attribute 'keep_private_visible' of 'world.model' objects is not "
         "readable>"},
        {"(m.center.x, m.center.y, m.center.z, m.bounding_radius)", "(0.0, 5.0, 0.0, 0.5)"},
        {"m.get_submesh_center('head0').y", "5.0"},
        {"m.get_submesh_visible('nope')", "<error: exceptions.TypeError: sub mesh name does not exists!>"},
        {"m.get_submesh_visible(1.5)", "<error: exceptions.TypeError: an int or string is required!>"},
        {"m.get_submesh_name(1)", "<error: exceptions.ValueError: sub mesh index out of range!>"},
        {"scene.get_model_count()", "1"},
        {"scene.get_model(m.name) is m", "True"},
        {"scene.get_model(loose.name)", "None"},
        {"scene.get_model(0) is m", "True"},
        {"scene.get_model(1)", "None"},
        {"scene.get_model(None)", "<error: exceptions.TypeError: expected string or Unicode object, NoneType found>"},
        {"world.HIT_ENFORCE, world.SPACE_TYPE_WORLD, world.BIND_TYPE_BONE", "(2, 1, 2)"},
    });
    // Logged by the lookups by number above; a lookup by name is the quick way.
    EXPECT_TRUE(files.log.Contains("scene.get_model(idx) is very slow! scene.get_model(name) is better!"));
    EXPECT_NE(ModelNamed("loose")->GetSpaceNode(), nullptr);
}

// A model in a scene bends its vegetation once the script turns its hitter on; its shadow and decal switches.
TEST_F(ModelScriptTest, TheVegetationHitterIsSwitchedFromTheScript) {
    // The radius is written before the hitter is switched on, and the hitter then has it: the
    // model has to keep the value until there is a hitter to take it.
    ASSERT_TRUE(Run("m = world.model('head.gim', scene)\nm.veg_hitter_radius = 0.75\nm.veg_hitter_enable = True\n"));
    Model* model = ModelNamed("m");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->GetVegHitter(), nullptr);
    EXPECT_EQ(model->GetVegHitter()->GetRadius(), 0.75f);
    EXPECT_NE(model->GetVegHitter()->GetOwner(), nullptr);
    // These switches take only real bools, so 1 raises instead of counting as True.
    // veg_hitter_enable is set to False first and then refused a 1; the hitter must still be gone
    // after the table.
    ExpectShown({{"setattr(m, 'veg_hitter_radius', 'x')", "<error: exceptions.TypeError: a float is required>"},
                 {"setattr(m, 'veg_hitter_enable', False)", "None"},
                 {"(m.cast_shadow, m.receive_shadow, m.decal_recievable)", "(False, False, False)"},
                 {"setattr(m, 'cast_shadow', 1)", "<error: exceptions.TypeError: a bool is required!>"},
                 {"setattr(m, 'veg_hitter_enable', 1)", "<error: exceptions.TypeError: a bool is required!>"},
                 {"setattr(m, 'cast_shadow', True) or setattr(m, 'decal_recievable', True) or "
                  "(m.cast_shadow, m.receive_shadow, m.decal_recievable)",
                  "(True, False, True)"}});
    EXPECT_EQ(model->GetVegHitter(), nullptr);
}

// A weather effect's template model is the effect's: the script's handle on it, dropped, leaves it to
// the effect, which still reads it and releases it once when it goes.
TEST_F(ModelScriptTest, AnEffectsTemplateModelStaysTheEffectsWhenItsHandleIsDropped) {
    auto* model = static_cast<Model*>(ModelFactory::Instance().CreateModel("head.gim", 0));
    ASSERT_NE(model, nullptr);
    // No node: a model made by the factory belongs to no scene, unlike one that a script makes,
    // which has a node even when its scene is None.
    ASSERT_EQ(model->GetSpaceNode(), nullptr);
    auto fog = std::make_unique<WeatherParticleEffectUniqueModel>("fog");
    // The unique_ptr moves into the manager two lines on, so a plain pointer is kept for the
    // checks. It is good only until remove_env_effect ends the effect.
    WeatherParticleEffectUniqueModel* effect = fog.get();
    effect->SetModel(model);
    ASSERT_TRUE(EnvironmentEffectMgr::Instance().AddRenderEffect(std::move(fog)));
    // Scripts ask for an effect by the hash of its name, so the number is computed here with the
    // same function.
    const std::string get = "world.get_env_effect(" + std::to_string(common::HashString("fog")) + ")";
    ASSERT_TRUE(Run("t = " + get + ".weather_particle_effect_get_model()\nfile = t.filename\ndel t\n"));
    EXPECT_EQ(effect->GetTemplateModel(), model);
    // Eval shows a string with its quotes, so they are put around the C++ name before the two are
    // compared.
    EXPECT_EQ("'" + model->GetFilename() + "'", python::testing::Eval("file"));
    ASSERT_TRUE(Run("t = " + get + ".weather_particle_effect_get_model()\n"));
    // Ends the effect and its model while the script still holds a handle. From here on neither
    // "effect" nor "model" may be used in C++; only the script's handle is asked, and it must
    // answer with an error.
    ASSERT_TRUE(Run("world.remove_env_effect(" + std::to_string(common::HashString("fog")) + ")\n"));
    EXPECT_EQ(python::testing::Eval("t.filename").find("<error"), 0u) << "the effect's end reached the handle";
    // The model has already gone with its effect, so dropping the late handle must not release it
    // a second time.
    ASSERT_TRUE(Run("del t\n"));
}

// Alpha through the material controller, the identity and strict switches, the stencil pair, the mirror
// flag on the node and the round shadow's decal under it.
TEST_F(ModelScriptTest, RenderingSwitchesAndTheRoundShadow) {
    ASSERT_TRUE(Run("m = world.model('head.gim', scene)\n"));
    // A model the engine made without a node.
    auto* bare = static_cast<Model*>(ModelFactory::Instance().CreateModel("head.gim", 0));
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->GetSpaceNode(), nullptr);
    // WrapModel hands over a new reference and the dictionary takes one of its own, so ours is
    // given back below. After that the global "loose" alone keeps the wrapper.
    PyObject* wrapper = WrapModel(*bare);
    ASSERT_NE(wrapper, nullptr);
    PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "loose", wrapper);
    Py_DECREF(wrapper);
    // The rows show two kinds of switch: fog_enable compares with True itself, so 1 quietly means
    // off, while mirror_reflect raises for anything but a bool. "loose" stands for the errors of a
    // model without a node, "m" for the same calls on a model in the scene. The refused
    // add_shadow_round calls must leave shadow_round at None. 0xF0000000 comes back as
    // 4026531840L, so the channel is read as unsigned.
    ExpectShown({
        {"m.alpha", "255"},
        {"setattr(m, 'alpha', 128) or m.alpha", "128"},
        {"setattr(m, 'alpha', 'x')", "<error: exceptions.TypeError: an integer is required>"},
        {"setattr(m, 'fog_enable', 1) or m.fog_enable", "False"},
        {"setattr(m, 'fog_enable', True) or m.fog_enable", "True"},
        {"setattr(m, 'stencil', [1, 2])", "<error: exceptions.TypeError: a tuple is required!>"},
        {"setattr(m, 'stencil', (1, 2, 3))", "<error: exceptions.TypeError: tuple size must be 2!>"},
        {"setattr(m, 'stencil', (True, 'x'))", "<error: exceptions.TypeError: an integer is required>"},
        {"setattr(m, 'stencil', (True, 3))", "None"},
        {"setattr(m, 'stencil_value', 7)", "None"},
        {"(loose.mirror_reflect, m.mirror_reflect)", "(False, False)"},
        {"setattr(loose, 'mirror_reflect', True)", "<error: exceptions.RuntimeError: model is not in scene!>"},
        {"setattr(m, 'mirror_reflect', 1)", "<error: exceptions.TypeError: a bool is required!>"},
        {"setattr(m, 'mirror_reflect', True) or m.mirror_reflect", "True"},
        {"setattr(m, 'shadow_type', 1) or m.shadow_type", "1"},
        {"m.set_light_channel(0xF0000000), m.get_light_channel()", "(None, 4026531840L)"},
        {"m.enable_gpu_skin_cache(True), m.is_gpu_skinning", "(False, False)"},
        {"m.render()", "<error: exceptions.SystemError: method removed...>"},
        {"m.enable_debugdraw(True, 2), m.enable_instancing(False), m.show_ext_technique(3, True)",
         "(None, None, None)"},
        {"loose.shadow_round", "<error: exceptions.RuntimeError: model is not in scene, can't have shadow round!>"},
        {"m.shadow_round", "None"},
        {"m.add_shadow_round(True, (1.0,))", "<error: exceptions.TypeError: a tuple with size 2 is required!>"},
        {"m.add_shadow_round(True, None, None, 3)", "<error: exceptions.TypeError: a vector is required!>"},
        {"m.shadow_round", "None"},
        {"loose.add_shadow_round()",
         "<error: exceptions.RuntimeError: model is not in scene, can't have shadow round!>"},
        {"m.set_shadow_alpha(0, 100), m.remove_shadow_round(), m.shadow_round", "(None, None, None)"},
    });
    EXPECT_TRUE(files.log.Contains("Model::AddShadowRound failed: model has no space node!"));
    Model* model = ModelNamed("m");
    ASSERT_NE(model, nullptr);
    // Set by the mirror_reflect row: the switch is stored in the scene flag of the model's node,
    // which is why a model without a node cannot take it.
    EXPECT_EQ(model->GetSpaceNode()->GetSceneFlag() & 0x2000000, 0x2000000);
    // The read truncates: a stored half is 127.
    model->SetAlpha(0.5f);
    // Alpha is a float in the model and 0 to 255 in the script: 0.5 x 255 = 127.5, which is cut to
    // 127 and not rounded to 128. The 128 that a script writes still reads back as 128.
    EXPECT_EQ(python::testing::Eval("m.alpha"), "127");
}

// The shadow, occlusion, probe-lighting and pass switches: strict and identity writes, what the methods
// return, and the probe update of a model outside a scene, which changes nothing.
TEST_F(ModelScriptTest, ShadowOcclusionProbeAndPassSwitches) {
    renderer.extTechniques = {{render::kExtTechPreDepth, &render::PreDepthTechnique::Instance()}};
    ASSERT_TRUE(Run("m = world.model('head.gim', scene)\nout = world.model('head.gim', None)\n"));
    Model* model = ModelNamed("m");
    Model* outside = ModelNamed("out");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(outside, nullptr);
    // On by default, so that the False written by the first row makes a visible change.
    EXPECT_TRUE(model->IsStaticShadow());
    // Many of these methods return None or True whatever they changed, so the C++ getters after
    // the table check the effect. Where a row makes two calls the last one stands: the probe rate
    // ends at 4 and post-processing at on. force_update_probe_light tells a model in a scene
    // (True) from one outside (False).
    ExpectShown({
        {"m.enable_shadow_update_with_camera(True), m.enable_static_shadow(False)", "(None, None)"},
        {"m.enable_static_shadow('x')", "<error: exceptions.TypeError: an integer is required>"},
        {"m.cam_auto_occlusion", "False"},
        {"setattr(m, 'cam_auto_occlusion', 1)", "<error: exceptions.TypeError: a bool is required!>"},
        {"setattr(m, 'cam_auto_occlusion', True) or m.cam_auto_occlusion", "True"},
        {"m.probe_lighting_enable", "False"},
        {"setattr(m, 'probe_lighting_enable', 1) or m.probe_lighting_enable", "False"},
        {"setattr(m, 'probe_lighting_enable', True) or m.probe_lighting_enable", "True"},
        {"m.set_probe_lighting_update_rate(0), m.set_probe_lighting_update_rate(4)", "(True, True)"},
        {"m.set_probe_lighting_update_rate(1.5)",
         "<error: exceptions.TypeError: integer argument expected, got float>"},
        {"out.force_update_probe_light()", "False"},
        {"m.force_update_probe_light()", "True"},
        {"m.is_use_nearest_light(), m.use_nearest_light(True), m.is_use_nearest_light()", "(False, None, True)"},
        {"m.enable_post_process(False), m.enable_post_process(True, True)", "(None, None)"},
        {"m.enable_post_process()", "<error: exceptions.TypeError: function takes at least 1 argument (0 given)>"},
        {"m.set_pre_depth_state(True)", "True"},
        {"m.is_visible_in_this_frame()", "False"},
    });
    EXPECT_TRUE(model->IsShadowUpdateWithCamera());
    EXPECT_FALSE(model->IsStaticShadow());
    EXPECT_TRUE(model->GetCamAutoOcclusion());
    EXPECT_TRUE(model->IsProbeLightingEnabled());
    EXPECT_EQ(model->GetProbeLightingUpdateRate(), 4);
    EXPECT_TRUE(model->UsesNearestLights());
    EXPECT_TRUE(model->IsPostProcessEnabled());
    EXPECT_TRUE(model->GetPreDepthState());
    // A scene without a probe set gives the neutral sample.
    ASSERT_EQ(model->GetProbeRecords().size(), 1u);
    EXPECT_EQ(model->GetProbeRecords()[0], render::LightProbeGrid::Neutral());
    EXPECT_TRUE(outside->GetProbeRecords().empty());
    // One argument is enough to switch post-processing, here to off, before the inheritance cases
    // start.
    ASSERT_TRUE(Run("m.enable_post_process(False)\n"));
    EXPECT_FALSE(model->IsPostProcessEnabled());
    // The pre-depth pass takes the model while the state is on.
    EXPECT_TRUE(model->GetMeshRenderer().IsPassEnabled(render::kExtTechPreDepth));
    ASSERT_TRUE(Run("m.set_pre_depth_state(False)\n"));
    EXPECT_FALSE(model->GetMeshRenderer().IsPassEnabled(render::kExtTechPreDepth));
    EXPECT_FALSE(model->GetPreDepthState());
    // Inherited, the switch goes down to the models on the child nodes and theirs; not inherited it stays.
    ASSERT_TRUE(Run("child = world.model('head.gim', None)\ngrandchild = world.model('head.gim', None)\n"));
    Model* child = ModelNamed("child");
    Model* grandchild = ModelNamed("grandchild");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(grandchild, nullptr);
    // Builds the chain m, child, grandchild, so that the cases can tell a switch that reaches only
    // direct children from one that goes all the way down.
    ASSERT_TRUE(model->GetSpaceNode()->AddChild(child->GetSpaceNode(), false));
    ASSERT_TRUE(child->GetSpaceNode()->AddChild(grandchild->GetSpaceNode(), false));
    // "own" is what the model itself must read afterwards, "below" what both the child and the
    // grandchild must read.
    struct Case {
        const char* call;
        bool own, below;
    };
    // The order carries the state: the second case turns all three off, so that the third, which
    // does not inherit, can show the model on and the two below still off. The fourth then reaches
    // them again. The first case has no second argument and goes down as well, so inheriting is
    // the default.
    for (const Case& c :
         {Case{"m.enable_post_process(True)", true, true}, Case{"m.enable_post_process(False, True)", false, false},
          Case{"m.enable_post_process(True, False)", true, false},
          Case{"m.enable_post_process(True, True)", true, true}}) {
        ASSERT_TRUE(Run(std::string(c.call) + "\n"));
        EXPECT_EQ(model->IsPostProcessEnabled(), c.own) << c.call;
        EXPECT_EQ(child->IsPostProcessEnabled(), c.below) << c.call;
        EXPECT_EQ(grandchild->IsPostProcessEnabled(), c.below) << c.call;
    }
}

// Camera auto-occlusion with the scene's camera looking along +z from points about head.gim's node at the
// origin (its local box has a radius of 0.866): the camera must come within twice that of the node and
// the near plane (0.5 ahead) must cut the world box grown by 0.7, or by 1.0 while the model already
// stands in the way. A child model stands in the way with its parent, wherever the camera is.
TEST_F(ModelScriptTest, TheCameraNearPlaneDecidesWhetherAModelStandsInItsWay) {
    // z_range puts the near plane 0.5 ahead of the camera, a distance on which the positions in
    // the cases are built.
    ASSERT_TRUE(
        Run("m = world.model('head.gim', scene)\nchild = world.model('head.gim', None)\n"
            "cam = world.camera(True, scene)\nscene.active_camera = cam\ncam.z_range = (0.5, 100.0)\n"));
    Model* model = ModelNamed("m");
    Model* child = ModelNamed("child");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(model->GetSpaceNode()->AddChild(child->GetSpaceNode(), false));
    child->GetSpaceNode()->SetPosition({0.0f, 0.0f, 20.0f});
    Place("m", {0.0f, 0.0f, 0.0f});
    // The parent was flushed by Place just before; the child comes second because its world
    // placement is made from the parent's.
    static_cast<SpaceNode*>(child->GetSpaceNode())->Flush();
    // The box reaches from -0.5 to 0.5 in z. A camera at -1.6 has its near plane at -1.1, inside
    // the box grown by 0.7 (-1.2), so the model enters. At -1.72 the plane is at -1.22: too far to
    // enter, but inside the box grown by 1.0 (-1.5), so a model already in the way stays. At -1.8
    // the plane would still cut that box, but the distance exceeds 2 x 0.866 = 1.732 and the model
    // leaves.
    struct Case {
        float cameraZ;
        float cameraX;
        bool autoOcclusion;
        bool occludes;
    };
    // In order: the hysteresis keeps the model in the way at -1.72, where it would not enter it.
    for (const Case& c :
         {Case{-1.0f, 0.0f, false, false}, Case{-3.0f, 0.0f, true, false}, Case{-1.72f, 0.0f, true, false},
          Case{-1.0f, 0.0f, true, true}, Case{-1.6f, 0.0f, true, true}, Case{-1.72f, 0.0f, true, true},
          Case{-1.8f, 0.0f, true, false}, Case{0.0f, 1.5f, true, true}}) {
        // The switch is written anew for each case. The first case has it off at -1.0, the very
        // spot where the fourth, with it on, finds the model in the way.
        ASSERT_TRUE(Run("cam.set_placement(math3d.vector(" + std::to_string(c.cameraX) + ", 0, " +
                        std::to_string(c.cameraZ) +
                        "), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))\n"
                        "m.cam_auto_occlusion = " +
                        (c.autoOcclusion ? "True" : "False") + "\n"));
        // Each answer depends on the one before it, through the larger box for a model already in
        // the way, so the update must run exactly once on the model in a case.
        EXPECT_EQ(model->UpdateCameraOcclusion(), c.occludes) << c.cameraX << " " << c.cameraZ;
        EXPECT_EQ(model->IsExcludedFromBatching(), c.occludes);
        if (c.occludes) {
            // A model in the way is drawn on its own: besides the exclusion flag, its batch key
            // falls to 0.
            EXPECT_EQ(model->GetBatchKey(-1), 0u);
        }
        // The child's own box is far from the camera: only its parent puts it in the way.
        child->SetCamAutoOcclusion(true);
        // Asked after the parent, so that the parent's state belongs to the current camera. The
        // child's switch is on only for this question; with it off again the child must read False
        // even while its parent is in the way.
        EXPECT_EQ(child->UpdateCameraOcclusion(), c.occludes) << c.cameraX << " " << c.cameraZ;
        child->SetCamAutoOcclusion(false);
        EXPECT_FALSE(child->UpdateCameraOcclusion());
    }
}

// Meshes come out and hide by file name, sub-meshes by index or name; sockets are numbered over the
// meshes.
TEST_F(ModelScriptTest, MeshesAndSocketsByName) {
    // trio.gim brings the sockets 0 to 2 and armed.gim, added after it, 3 and 4. Sub-meshes count
    // on in the same way, so 'armed0' is also index 1.
    ASSERT_TRUE(Run("m = world.model('trio.gim', scene)\nm.add_mesh('armed.gim')\n"));
    // remove_mesh answers False for a file the model does not have and, by default, for its last
    // mesh; the extra False lifts the second rule and leaves a model with no segments. Taking out
    // trio.gim drops its three sockets, so 2 of the 5 remain.
    ExpectShown({
        {"(m.get_socket_count(), m.get_socket_index('foot'), m.get_socket_index('wing'))", "(5, 4, -1)"},
        {"m.get_socket_name(3)", "'hand'"},
        {"m.get_socket_name(5)", "<error: exceptions.ValueError: Socket index is out of range>"},
        {"m.get_socket_name(-1)", "<error: exceptions.ValueError: Socket index is out of range>"},
        {"(m.set_mesh_visible('armed.gim', False), m.get_submesh_visible('armed0'))", "(True, False)"},
        {"m.set_mesh_visible('wing.gim', False)", "False"},
        {"m.set_submesh_visible('armed0', True) or m.get_submesh_visible(1)", "True"},
        {"m.set_submesh_hitmask(0, world.HIT_SKIP)", "None"},
        {"m.set_submesh_visible(2, True)", "<error: exceptions.IndexError: sub mesh index out of range!>"},
        {"m.remove_mesh('head.gim')", "False"},
        {"(m.remove_mesh('trio.gim'), m.get_segment_count(), m.get_socket_count())", "(True, 1, 2)"},
        {"m.remove_mesh('armed.gim')", "False"},
        {"(m.remove_mesh('armed.gim', False), m.get_segment_count())", "(True, 0)"},
    });
    // Both refusals return the same False, so the log is what tells an unknown file from a last
    // mesh.
    EXPECT_TRUE(files.log.Contains("RemoveMesh mesh with gim_file head.gim not found"));
    EXPECT_TRUE(files.log.Contains("too few mesh to remove (should have at least 2 meshes, and there's only 1)"));
}

// The triangle queries of painted.gim give what numpy made of the arrays written into the file.
TEST_F(ModelScriptTest, TrianglesReadBackAsNumpyWroteThem) {
    // The expectations are a Python literal with one dictionary for a triangle. far() is the
    // largest difference between two sequences, and off() returns the largest over positions,
    // texture coordinates and normal, next to whether the colour matches exactly. The path is
    // joined at compile time, so ZUBO_MODEL_FIXTURES has to be a string literal.
    ASSERT_TRUE(
        Run("m = world.model('painted.gim', scene)\n"
            "rows = eval(open('" ZUBO_MODEL_FIXTURES "/painted.expect').read())\n"
            "def far(a, b):\n"
            "    return max(abs(x - y) for x, y in zip(a, b))\n"
            "def off(row):\n"
            "    s, t = row['sub'], row['tri']\n"
            "    pos = m.get_triangle_pos(s, t)\n"
            "    uv = m.get_triangle_uv(s, t, 0)\n"
            "    n = m.get_triangle_normal(s, t)\n"
            "    d = [far((p.x, p.y, p.z), e) for p, e in zip(pos, row['pos'])]\n"
            "    d += [far((u.x, u.y), e) for u, e in zip(uv, row['uv'])]\n"
            "    d.append(far((n.x, n.y, n.z), row['normal']))\n"
            "    return max(d), m.get_triangle_color(s, t) == row['colour']\n"));
    // Numbers may differ by up to 1e-5, colours not at all, and a colour uses only the low 24
    // bits. The errors keep three cases apart: a bad triangle index is a ValueError, a bad
    // sub-mesh index an IndexError and an unknown sub-mesh name a TypeError. A missing second set
    // of texture coordinates is no error and gives None.
    ExpectShown({
        {"len(rows), [(o < 1e-5, c) for o, c in map(off, rows)]",
         "(4, [(True, True), (True, True), (True, True), (True, True)])"},
        {"all(m.get_triangle_color(r['sub'], r['tri']) < 0x1000000 for r in rows)", "True"},
        {"[(p.x, p.y) for p in m.get_triangle_pos('paint1', 1)] == [(p.x, p.y) for p in m.get_triangle_pos(1, 1)]",
         "True"},
        {"m.get_triangle_uv(0, 0, 1)", "None"},
        {"m.get_triangle_pos(0, 2)", "<error: exceptions.ValueError: triangle index out of range!>"},
        {"m.get_triangle_color(1, -1)", "<error: exceptions.ValueError: triangle index out of range!>"},
        {"m.get_triangle_normal(2, 0)", "<error: exceptions.IndexError: sub mesh index out of range!>"},
        {"m.get_triangle_uv('nope', 0, 0)", "<error: exceptions.TypeError: sub mesh name does not exists!>"},
        {"m.get_triangle_pos(0.5, 0)", "<error: exceptions.TypeError: an int or string is required!>"},
    });
}

// A refused new mesh keeps the old one; a path or the resource object of another model replaces it.
TEST_F(ModelScriptTest, ChangingAMeshChecksTheNewOneFirst) {
    ASSERT_TRUE(Run("m = world.model('painted.gim', scene)\nother = world.model('head.gim', None)\n"));
    // The counts after the first refusal show that the old mesh of two sub-meshes is still in
    // place. Further down, painted.gim comes from a model that lives only inside the expression:
    // that model is gone before change_mesh runs, so the resource object has to keep the mesh data
    // alive by itself. get_res_object without an index means segment 0.
    ExpectShown({
        {"m.change_mesh('painted.gim', 5)", "<error: exceptions.TypeError: a path or a mesh_data is required!>"},
        {"(m.get_segment_count(), m.get_submesh_count())", "(1, 2)"},
        {"m.change_mesh(5, 'head.gim')", "<error: exceptions.TypeError: a path is required!>"},
        {"m.change_mesh('painted.gim', 'head.gim')", "True"},
        {"(m.get_segment_count(), m.get_submesh_name(0), m.get_segment_filename_by_idx(0))",
         "(1, 'head0', 'head.gim')"},
        {"m.get_segment_filename_by_idx(1)", "<error: exceptions.ValueError: segment index out of range!>"},
        {"type(other.get_res_object()).__name__, other.get_res_object(0) is not None", "('shared_object', True)"},
        {"other.get_res_object(1)", "<error: exceptions.ValueError: segment index out of range!>"},
        {"m.change_mesh('head.gim', world.model('painted.gim', None).get_res_object())", "True"},
        {"(m.get_segment_count(), m.get_submesh_count())", "(1, 2)"},
        {"(m.add_mesh(other.get_res_object()), m.get_segment_count())", "(True, 2)"},
        {"m.add_mesh(3)", "<error: exceptions.TypeError: a path or a mesh_data is required!>"},
    });
}

// The script's own box stands for the meshes' bounds; the switches without work.
TEST_F(ModelScriptTest, TheScriptsBoundingBoxAndNormalUpdate) {
    ASSERT_TRUE(Run("m = world.model('head.gim', scene)\nv = math3d.vector\n"));
    // The box is given as centre and full size and read back as half sizes: (2, 6, 4) becomes (1,
    // 3, 2). The bounding radius is the largest half size, 3, and not the half diagonal of about
    // 3.74. The refused call before it leaves the mesh's own radius of 0.5.
    ExpectShown({
        {"m.set_bounding_box(v(1, 2, 3), 4)", "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"m.bounding_radius", "0.5"},
        {"m.set_bounding_box(v(1, 2, 3), v(2, 6, 4))", "True"},
        {"(m.center.x, m.center.y, m.center.z, m.bounding_radius)", "(1.0, 2.0, 3.0, 3.0)"},
        {"(m.bounding_box.x, m.bounding_box.y, m.bounding_box.z)", "(1.0, 3.0, 2.0)"},
        {"m.get_normal_update()", "True"},
        {"m.set_enable_normal_update(False), m.get_normal_update()", "(None, False)"},
        {"m.save_occlusion_mesh(), m.save_occlusion_mesh2()", "(None, None)"},
    });
}

// Objects bind to sockets by name or index and come off again; the sockets' fixed objects are read by
// socket; the stencil state takes seven values.
TEST_F(ModelScriptTest, ObjectsBindToSocketsAndComeOff) {
    // trio.gim has three sockets, of which only 'tail' carries a fixed object from its file.
    ASSERT_TRUE(Run("m = world.model('trio.gim', scene)\nw = world.model('head.gim', None)\n"));
    // The wide indices are chosen to catch a narrowing cast: 2**32 plus the tail's index would
    // become that index in 32 bits, and 65536 would become entry 0 in 16 bits. A count of an
    // unknown socket is 0, whereas asking for its file or object raises. bind answers False for a
    // bad socket but raises for something that is not a space object.
    ExpectShown({
        {"(m.get_socket_obj_count('tail'), m.get_socket_obj_count(0), m.get_socket_obj_count('wing'))", "(1, 0, 0)"},
        {"m.get_socket_obj_count(9)", "0"},
        {"(m.get_socket_obj_file('tail'), m.get_socket_obj_file(2, 1))", "('fx/spark.sfx', None)"},
        {"m.get_socket_obj_file(3)", "<error: exceptions.ValueError: Socket index is out of range>"},
        {"m.get_socket_obj_file('wing')", "<error: exceptions.ValueError: Socket index is out of range>"},
        // Indices wider than a socket or entry name none rather than wrapping onto one.
        {"m.get_socket_obj_file(2**32 + m.get_socket_index('tail'))",
         "<error: exceptions.ValueError: Socket index is out of range>"},
        {"(m.get_socket_obj_file('tail', 65536), m.get_socket_obj_file('tail', -1))", "(None, None)"},
        {"m.get_socket_obj(2**32 + m.get_socket_index('tail'))",
         "<error: exceptions.ValueError: Socket index is out of range>"},
        {"m.get_socket_obj(2**80)", "<error: exceptions.ValueError: Socket index is out of range>"},
        {"m.get_socket_obj('wing')", "<error: exceptions.ValueError: Socket index is out of range>"},
        {"(m.get_socket_obj('tail'), m.get_socket_obj('tail', 70000))", "(None, None)"},
        {"m.bind('wing', w)", "False"},
        {"m.bind(1.5, w)", "False"},
        {"m.bind('hand', 5)", "<error: exceptions.TypeError: a spaceobject is required!>"},
        {"m.bind('knee', w, world.BIND_TYPE_ALL)", "True"},
    });
    // The calls that only answer 0 or False say why in the log. The valid range there is half
    // open, so [0 - 3) ends at socket 2.
    EXPECT_TRUE(files.log.Contains("model[trio.gim] doesn't have socket[wing]!"));
    EXPECT_TRUE(files.log.Contains("socket idx[9] does not exists! valid index range is [0 - 3) in model [trio.gim]"));
    EXPECT_TRUE(files.log.Contains("an int or string is required!"));
    // Binding hangs the object's node under the model's node, and unbinding leaves it without a
    // parent, so the parent pointer shows both.
    ISpaceNode* held = ModelNamed("w")->GetSpaceNode();
    EXPECT_EQ(held->GetParent(), ModelNamed("m")->GetSpaceNode());
    // unbind takes the bound object itself; neither a socket's index nor its name will do.
    ExpectShown({
        {"m.unbind(3)",
         "<error: exceptions.TypeError: We don't support remove socket object by index anymore, please contact zubo "
         "group>"},
        {"m.unbind('knee')", "<error: exceptions.TypeError: Invalid parameter!>"},
        {"m.unbind(w)", "True"},
        {"m.reload_sockets()", "None"},
        {"m.set_stencil_params(1, 255, 1, 3, 1, 1, 8)", "True"},
        {"m.set_stencil_params(-1, -1, -1, -1, -1, -1, -1)", "True"},
        {"m.set_stencil_params(1, 2)", "<error: exceptions.TypeError: function takes exactly 7 arguments (2 given)>"},
        {"m.set_rotate_speed(0.25)", "None"},
    });
    EXPECT_EQ(held->GetParent(), nullptr);
    // Starts a turn from C++ at the speed the last row set. set_final_rotate must then end it at
    // once, without an update in between.
    ModelNamed("m")->SetRotateAmount(1.0f);
    EXPECT_TRUE(ModelNamed("m")->IsRotating());
    ExpectShown({{"m.set_final_rotate()", "None"}});
    EXPECT_FALSE(ModelNamed("m")->IsRotating());
}

// The navigation flag of the node decides what the model's navigation attributes read as.
TEST_F(ModelScriptTest, DetourAttributesFollowTheNodesNavigationFlag) {
    ASSERT_TRUE(Run("m = world.model('head.gim', scene)\n"));
    // Taken before any change, so that the later comparisons show that only the navigation bit
    // comes and goes and the node's other flags stay.
    const int32_t otherFlags = ModelNamed("m")->GetSpaceNode()->GetSceneFlag();
    // A fresh model reads as type 2, world.DETOUR_MODEL_NONE, with value 0. The invalid type 3
    // must leave that pair as it is, which the row after it checks.
    ExpectShown({
        {"m.get_detour_attr()", "(2, 0)"},
        {"m.set_detour_attr(3, 5)",
         "<error: exceptions.TypeError: invalid detour type, use world.DETOUR_MODEL_GEOM / world.DETOUR_MODEL_AREA / "
         "world.DETOUR_MODEL_NONE please!>"},
        {"m.get_detour_attr()", "(2, 0)"},
        {"m.set_detour_attr(world.DETOUR_MODEL_AREA, 7)", "True"},
        {"m.get_detour_attr()", "(1, 7)"},
    });
    EXPECT_EQ(ModelNamed("m")->GetSpaceNode()->GetSceneFlag(), otherFlags | Model::kNavigationSceneFlag);
    // Type NONE clears the node's flag, and the pair then reads (2, 0): the 9 given with it does
    // not show. With GEOM the same 9 reads back.
    ExpectShown({{"m.set_detour_attr(world.DETOUR_MODEL_NONE, 9)", "True"}, {"m.get_detour_attr()", "(2, 0)"}});
    EXPECT_EQ(ModelNamed("m")->GetSpaceNode()->GetSceneFlag(), otherFlags);
    ExpectShown({{"m.set_detour_attr(world.DETOUR_MODEL_GEOM, 9)", "True"}, {"m.get_detour_attr()", "(0, 9)"}});
}

TEST_F(ModelScriptTest, ConstructionRefusesWhatItCannotBuildFrom) {
    // A model can be the source of another one: the copy has the same file and a name of its own,
    // and it may go into a scene although its source is in none.
    ASSERT_TRUE(Run("m = world.model('head.gim', None)\ncopy = world.model(m, scene)\n"));
    // The rows after m.destroy() use a wrapper whose model is gone. Its methods and attributes
    // raise RuntimeError, while the constructor treats it like any other unsuitable source and
    // raises TypeError.
    ExpectShown({
        {"copy.get_file_path(), copy.name != m.name", "('head.gim', True)"},
        {"world.model(3, None)", "<error: exceptions.TypeError: a path, resource object or a model is required!>"},
        {"world.model('head.gim', 5)", "<error: exceptions.TypeError: Invalid scene!>"},
        {"world.model('missing.gim', None)", "<error: exceptions.RuntimeError: failed to create model!>"},
        {"world.model('head.gim')", "<error: exceptions.TypeError: Required argument 'scene' (pos 2) not found>"},
        {"m.destroy()", "True"},
        {"m.get_submesh_count()", "<error: exceptions.RuntimeError: Invalid model which has beed destroy!>"},
        {"setattr(m, 'pickable', True)", "<error: exceptions.RuntimeError: Invalid model which has beed destroy!>"},
        {"world.model(m, None)", "<error: exceptions.TypeError: a path, resource object or a model is required!>"},
    });
}

TEST_F(ModelScriptTest, RaysFindTheNearerModelInEitherOrder) {
    // "far" is made first, so a result in creation order would put it in front. The direction also
    // sets the length of the ray, which ends at z = 30, past both models.
    ASSERT_TRUE(
        Run("far = world.model('head.gim', scene)\nnear = world.model('head.gim', scene)\n"
            "for each in (far, near): each.pickable = True\n"
            "p0, d = math3d.vector(0, 5, -10), math3d.vector(0, 0, 40)\n"));
    Place("far", {0.0f, 0.0f, 10.0f});
    // Hidden models count for these queries.
    ModelNamed("far")->SetVisible(false, false, false);
    // The hit is given as a fraction of the direction: "near" begins at z = -0.5, so (10 - 0.5) /
    // 40 = 0.2375, and "far" at 9.5 gives 19.5 / 40 = 0.4875. The inexact test names no segment or
    // triangle, hence the two -1. Once "far" is not pickable it drops out, and the last argument
    // False brings it back by ignoring that switch.
    ExpectShown({
        {"[m is near for m in scene.hit_models_by_ray(p0, d, False)]", "[True, False]"},
        {"[(m is near, round(t, 4), s, f) for m, t, s, f in scene.hit_models_by_ray_ex(p0, d, False)]",
         "[(True, 0.2375, -1, -1), (False, 0.4875, -1, -1)]"},
        {"near.hit_by_ray(p0, d, False)", "(True, None, None, None)"},
        {"near.hit_by_ray(p0, math3d.vector(0, 40, 0), False)", "(None, None, None, None)"},
        {"setattr(far, 'pickable', False) or [m is near for m in scene.hit_models_by_ray(p0, d, False)]", "[True]"},
        {"len(scene.hit_models_by_ray(p0, d, False, None, False))", "2"},
        {"scene.hit_models_by_ray(p0, d, False, 3)", "<error: exceptions.TypeError: a string is required!>"},
        {"scene.hit_models_by_ray(p0, d, False, 'no group')", "[]"},
        {"scene.hit_models_by_ray(p0, 1)", "<error: exceptions.TypeError: two math3d.vector is required!>"},
        {"scene.hit_models_by_ray(p0, d, local_scale=1)",
         "<error: exceptions.TypeError: invalid parameter for picker scale>"},
        // Segment triangles answer no hit yet, so the precise queries find nothing.
        {"scene.pick_ray(p0, d, '')", "(None, None, None)"},
        {"scene.pick(1, 2, None, 2)", "<error: exceptions.TypeError: Invalid pick type!>"},
        {"scene.pick(1, 2, None, 1)",
         "<error: exceptions.TypeError: No camera in scene, can't convert screen coord to ray!>"},
        {"scene.pick(1, 2)", "(None, None, None)"},
    });
    // Logged by the last row: scene.pick with its default type finds nothing when there is no
    // camera, while type 1 raises.
    EXPECT_TRUE(files.log.Contains("Pick model when no camera created!"));
}

TEST_F(ModelScriptTest, TheRayHitListKeepsTheTenNearest) {
    ASSERT_TRUE(
        Run("row = [world.model('head.gim', scene) for i in range(12)]\n"
            "for each in row: each.pickable = True\n"));
    // Placed out of creation order: model i stands at z = 2 x ((5 i) mod 12).
    for (int i = 0; i < 12; ++i) {
        // Dictionary and list both lend their references, so nothing is released. 5 and 12 share
        // no divisor, so the twelve models take twelve different places: model 5 stands at 2 x (25
        // mod 12) = 2, model 10 at 2 x (50 mod 12) = 4.
        PyObject* row = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "row");
        ModelOfScript(PyList_GetItem(row, i))->GetSpaceNode()->SetPosition({0.0f, 0.0f, 2.0f * ((5 * i) % 12)});
    }
    // The expected list is the creation index in order of distance. Models 2 and 7, at z = 20 and
    // 22, are the farthest and fall out, although the ray reaches to z = 90.
    ExpectShown(
        {{"[row.index(m) for m in scene.hit_models_by_ray(math3d.vector(0, 5, -10), math3d.vector(0, 0, "
          "100), False)]",
          "[0, 5, 10, 3, 8, 1, 6, 11, 4, 9]"}});
}

TEST_F(ModelScriptTest, ABoxFindsTheModelsItMeets) {
    ASSERT_TRUE(Run("a = world.model('head.gim', scene)\nb = world.model('head.gim', scene)\n"));
    Place("b", {0.0f, 0.0f, 10.0f});
    // The larger corner comes first in these calls. The first box ends at z = 1 and meets only
    // "a"; the second reaches 11 and takes in "b" at 10 as well, where sorting the names keeps the
    // row free of the result order. The box from 0 to 1 stays below both models, whose boxes start
    // at y = 4.5.
    ExpectShown({
        {"[m is a for m in scene.aabb_cast(math3d.vector(1, 6, 1), math3d.vector(-1, 4, -1))]", "[True]"},
        {"sorted(m.name for m in scene.aabb_cast(math3d.vector(1, 6, 11), math3d.vector(-1, 4, -1))) == "
         "sorted([a.name, b.name])",
         "True"},
        {"scene.aabb_cast(math3d.vector(1, 1, 1), math3d.vector(0, 0, 0))", "[]"},
        {"scene.aabb_cast(math3d.vector(1, 6, 1), math3d.vector(-1, 4, -1), 'no group')", "[]"},
        {"scene.aabb_cast(1, math3d.vector(0, 0, 0))", "<error: exceptions.TypeError: invalid parameter!>"},
    });
}

TEST_F(ModelScriptTest, LevelOfDetailFromTheScripts) {
    // heard.append serves as the callback, so the list collects the levels in the order they are
    // reported. The type set here is a world switch that holds for all scenes, so it is set back
    // to 0 below.
    ASSERT_TRUE(
        Run("m = world.model('head.gim', scene)\nheard = []\nm.lod_config = (10, 20)\n"
            "m.set_lod_model('head.gim', 1)\nm.lod_callback = heard.append\nworld.set_lod_type(1)\n"));
    ExpectShown({
        {"m.lod_config", "(10.0, 20.0)"},
        {"m.lod_callback",
         "<error: exceptions.AttributeError: attribute 'lod_callback' of 'world.model' objects is not readable>"},
        {"m.set_lod_model('head.gim')", "<error: exceptions.RuntimeError: Invalid parameters>"},
        {"m.set_lod_model(3, 1)", "<error: exceptions.RuntimeError: Invalid parameter for model>"},
    });
    Model* model = ModelNamed("m");
    ASSERT_NE(model->GetLodModel(1), nullptr);
    auto* scene = static_cast<Scene*>(static_cast<SpaceNode*>(model->GetSpaceNode())->GetScene());
    // The model stands at the origin, and the configured distances are 10 and 20: a viewer at 15
    // is past the first and gives level 1, one at 25 is past both and gives level 2.
    scene->GetLodManager().Update(Vector3(15, 0, 0), nullptr, true);
    scene->GetLodManager().Update(Vector3(25, 0, 0), nullptr, true);
    ExpectShown({{"heard", "[1, 2]"}});
    ASSERT_TRUE(Run("world.skip_lod_level(1)\nworld.set_lod_distance_percent(2, 3, 4)\nworld.set_lod_type(0)\n"));
    // Each call is refused as a whole: after skip_lod_level(5) the skipped level is still the 1
    // set before, and the two-argument percent call leaves the scales 2, 3 and 4.
    ExpectShown({
        {"world.skip_lod_level(5)", "<error: exceptions.TypeError: invalid parameter!>"},
        {"world.skip_lod_level('1')", "<error: exceptions.TypeError: invalid parameter!>"},
        {"world.set_lod_distance_percent(2, 3)", "<error: exceptions.TypeError: invalid parameter!>"},
        {"world.set_lod_use_player_pos(None)", "<error: exceptions.TypeError: invalid parameter!>"},
    });
    EXPECT_EQ(GetWorldSwitches().lodSkippedLevel, 1) << "levels beyond 2 are refused";
    EXPECT_EQ(GetWorldSwitches().lodScales[2], 4.0f);
    // Three percentages fill the first three scales; the fourth stays as it was.
    EXPECT_EQ(GetWorldSwitches().lodScales[3], 1.0f);
    // The switches are shared by the whole process, so the skipped level and the scales are put
    // back by hand; otherwise later level-of-detail tests would measure with other distances.
    GetWorldSwitches().lodSkippedLevel = -1;
    for (float& scale : GetWorldSwitches().lodScales)
        scale = 1.0f;
    // '0' in place of a file name takes the model of that level away again.
    ASSERT_TRUE(Run("m.set_lod_model('0', 1)\n"));
    EXPECT_EQ(model->GetLodModel(1), nullptr);
}

// The world's player position replaces the viewer while the scripts say so; the scene's interval paces
// the updates.
TEST_F(ModelScriptTest, LevelOfDetailFromThePlayersPositionAtTheScenesInterval) {
    // The player is placed at 25 and the viewer is later given as 5, on opposite sides of both
    // distances, so the reported level tells which of the two was measured.
    ASSERT_TRUE(
        Run("m = world.model('head.gim', scene)\nm.lod_config = (10, 20)\nheard = []\n"
            "m.set_lod_model('head.gim', 1)\nm.lod_callback = heard.append\nscene.set_lod_interval(4)\n"
            "world.set_lod_type(1)\nworld.set_player_pos(math3d.vector(25, 0, 0))\n"
            "world.set_lod_use_player_pos(1)\n"));
    ExpectShown({{"world.get_lod_type()", "1"},
                 {"world.set_player_pos(3)", "<error: exceptions.TypeError: a math3d.vector is required!>"},
                 {"world.set_lod_use_player_pos('x')", "<error: exceptions.TypeError: invalid parameter!>"}});
    Model* model = ModelNamed("m");
    auto* scene = static_cast<Scene*>(static_cast<SpaceNode*>(model->GetSpaceNode())->GetScene());
    EXPECT_EQ(scene->GetLodManager().GetInterval(), 4);
    // Measured from the player at 25, not the viewer at 5; then from the viewer again.
    scene->GetLodManager().Update(Vector3(5, 0, 0), nullptr, true);
    // The same viewer is used again with the player's position switched off, which also puts that
    // switch back for later tests.
    ASSERT_TRUE(Run("world.set_lod_use_player_pos(0)\n"));
    scene->GetLodManager().Update(Vector3(5, 0, 0), nullptr, true);
    ASSERT_TRUE(Run("world.set_lod_type(0)\n"));
    // First 25 from the player, which is past 20 and gives level 2, then 5 from the viewer, which
    // is short of 10 and gives level 0.
    ExpectShown({{"heard", "[2, 0]"}});
    // Only x was moved away from zero, so only x has to be put back.
    GetWorldSwitches().lodPlayerPosition[0] = 0.0f;
}

// The effects and sounds registered on a skinned model's animation events: by animation index or
// name (an unknown name changes nothing), cleared by event; a model without skeletal animation raises.
TEST_F(ModelScriptTest, EventEffectsAreRegisteredOnSkinnedModels) {
    // Registered before the model is made, because the skeletal factory has to be in place when
    // the file's mesh data is created; the cast below needs the result to be a ModelSkeletal.
    RegisterSkelAnimsData();
    RegisterSkeletalMeshData();
    ASSERT_TRUE(Run("plain = world.model('head.gim', None)\nskin = world.model('skin_trig.gim', None)\n"));
    auto* skin = dynamic_cast<ModelSkeletal*>(ModelNamed("skin"));
    ASSERT_NE(skin, nullptr);
    // Only the first two rows register something. The unknown animation 'Run' and the empty sound
    // path answer False and must not add to the count checked below.
    ExpectShown({
        {"skin.play_sound_on_trigger('sound/a.fev:step', 'Walk', 'hit')", "True"},
        {"skin.play_sfx_on_trigger('fx/a.sfx', 1, 'hit', 2, 4, 1)", "True"},
        {"skin.play_sfx_on_trigger('fx/a.sfx', 'Run', 'hit')", "False"},
        {"skin.play_sound_on_trigger('', 'Walk', 'hit')", "False"},
        {"skin.pause_sound(True)", "None"},
        {"plain.clear_all_triggers()", "True"},
    });
    AnimEventDispatch& events = skin->GetAnimEvents();
    EXPECT_EQ(events.GetEventEffectCount(), 2u);
    // The arguments are the animation index, the event and the key given as the fourth argument of
    // the script call. 'Walk' is animation 1 here, so the sound and the effect hang on the same
    // event and only the key 2 picks out the effect.
    TriggerEx* effect = events.FindEventEffect(1, "hit", 2);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetFlags(), TriggerEx::kSpawn | TriggerEx::kPlayOnce);
    EXPECT_EQ(effect->GetBindFlags() & 0x107u, 1u);
    // With a key only the effect goes and the sound stays; with None for the event all that is
    // left on 'Walk' is cleared.
    ASSERT_TRUE(Run("skin.clear_trigger('Walk', 'hit', 2)\n"));
    EXPECT_EQ(events.GetEventEffectCount(), 1u);
    ASSERT_TRUE(Run("skin.clear_trigger('Walk', None)\n"));
    EXPECT_EQ(events.GetEventEffectCount(), 0u);
}

// Objects bind to a skinned model's bones by name or index and come off; socket matrices come in the
// three spaces; a model without a skeleton has no bone to bind to.
TEST_F(ModelScriptTest, ObjectsBindToBonesAndSocketMatricesComeInThreeSpaces) {
    RegisterSkelAnimsData();
    RegisterSkeletalMeshData();
    ASSERT_TRUE(
        Run("skin = world.model('skin_body.gim', scene)\nw = world.model('head.gim', None)\n"
            "plain = world.model('armed.gim', scene)\n"));
    // The matrix in the first row is only reported in the log and the binding still takes place.
    // The refused calls after it must leave that binding alone, which the parent and the bone read
    // in C++ confirm.
    ExpectShown({
        {"skin.bind_bone('Foot', w, math3d.matrix())", "None"},
        {"skin.bind_bone('tail', w)", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.bind_bone(1.5, w)", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.bind_bone(2, 7)", "<error: exceptions.TypeError: a space object is required!>"},
        {"skin.bind_bone(2, w, mat=3)", "<error: exceptions.TypeError: a math3d.matrix is required!>"},
    });
    EXPECT_TRUE(files.log.Contains("bind bone do not support matrix offset any more!"));
    ISpaceNode* held = ModelNamed("w")->GetSpaceNode();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetParent(), ModelNamed("skin")->GetSpaceNode());
    uint16_t bone = 0;
    // Null is passed for the values not wanted here. 'Foot' has to be found as bone 3, the index
    // the skeleton gives it.
    held->GetBindInfo(&bone, nullptr, nullptr, nullptr);
    EXPECT_EQ(bone, 3);
    EXPECT_EQ(held->GetInheritFlag(), 7u | 0x78u);
    // The object is unbound before the last two attempts, so the parent checked at the end also
    // shows that a failed bind attaches nothing. 5 is the first index past the bones of
    // skin_body.gim, and armed.gim has no bone for any index. An unknown socket gives None and
    // raises nothing.
    ExpectShown({
        {"skin.unbind_bone(3)",
         "<error: exceptions.TypeError: We don't support remove all bone objects anymore, please contact zubo "
         "group>"},
        {"skin.unbind_bone(w)", "True"},
        {"plain.bind_bone(70000, w, bind_type=world.BIND_TYPE_ALL)",
         "<error: exceptions.ValueError: Bone index is out of range>"},
        {"skin.bind_bone(5, w)", "<error: exceptions.ValueError: Bone index is out of range>"},
        // "foot" of armed.gim sits a quarter turn and (2, 1, 0) from the model.
        {"plain.get_socket_matrix('foot', world.SPACE_TYPE_LOCAL).translation", "<2.000000, 1.000000, 0.000000>"},
        {"plain.get_socket_matrix('wing')", "None"},
        {"skin.get_socket_matrix('mark', 2).translation", "<3.000000, 0.000000, 0.000000>"},
    });
    // Unbound by its own handle and not attached again by the two refused binds.
    EXPECT_EQ(held->GetParent(), nullptr);
}

// hit_by_ray hands its clip name to a skinned model: skin_bend.gim at rest is hit down through its
// resting head (numpy's parameter 0.4, triangle 3 of skin_bend.rays), and not when only the meshes of
// "Walk", a clip its files lack, are asked for.
TEST_F(ModelScriptTest, ASkinnedModelsRayTestTakesTheClipName) {
    RegisterSkelAnimsData();
    RegisterSkeletalMeshData();
    // cast() rounds the floats to four places and passes bools, integers and None through, so that
    // the ray parameter can be compared as text.
    ASSERT_TRUE(
        Run("skin = world.model('skin_bend.gim', scene)\n"
            "p0, d = math3d.vector(1, 5.4, 4), math3d.vector(0, 0, -10)\n"
            "def cast(*args):\n"
            "    return [round(x, 4) if type(x) is float else x for x in skin.hit_by_ray(p0, d, *args)]\n"));
    // The ray starts at z = 4 and runs 10 towards negative z, so the parameter 0.4 is a hit at z =
    // 0. Without arguments the answer equals the one for 'Bend', so the triangles are tested by
    // default. A clip name has to be a string; a number raises.
    ExpectShown({
        {"cast()", "[True, 0.4, 0, 3]"},
        {"cast(True, 1.0, 'Bend')", "[True, 0.4, 0, 3]"},
        {"cast(True, 1.0, 'Walk')", "[None, None, None, None]"},
        {"cast(True, 1.0, 3)", "<error: exceptions.TypeError: expected string or Unicode object, int found>"},
    });
}

// Animation files from the script: an action file's own animations join the main data, a main file
// is added and removed again; sources other than paths and skeletal data are refused, shared objects
// holding another resource or none included.
TEST_F(ModelScriptTest, AnimationFilesComeAndGo) {
    RegisterSkelAnimsData();
    RegisterSkeletalMeshData();
    ASSERT_TRUE(Run("plain = world.model('head.gim', None)\nskin = world.model('skin_trig.gim', None)\n"));
    auto* skin = dynamic_cast<ModelSkeletal*>(ModelNamed("skin"));
    ASSERT_NE(skin, nullptr);
    AnimationComponent& animation = *skin->GetAnimation();
    ASSERT_EQ(animation.GetAnimator().GetAnimCount(-1), 2);
    // One shared object holds a resource of the wrong type and one holds nothing, since the
    // loaders must check what is inside and not only that they were given a shared object.
    for (auto [name, object] : {std::pair{"other", python::NewSharedObject(new OtherResource)},
                                std::pair{"empty", python::NewSharedObject(nullptr)}}) {
        ASSERT_NE(object, nullptr);
        PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name, object);
        // The dictionary has taken its own reference, so the one from NewSharedObject is given
        // back and the objects live as long as their globals.
        Py_DECREF(object);
    }
    const char* const refused = "<error: exceptions.TypeError: a path or a skeletal_data is required!>";
    // The four refused objects come first and must leave the animation data unchanged, or the
    // count of 3 below would not come out. On a model without a skeleton load_action passes
    // quietly, while load_main_gis raises the same error as for a missing file.
    ExpectShown({
        {"skin.load_action(other)", refused},
        {"skin.load_main_gis(other)", refused},
        {"skin.load_action(empty)", refused},
        {"skin.load_main_gis(empty)", refused},
        {"skin.load_action('skin_wave.gis')", "None"},
        {"skin.load_action(5)", refused},
        {"skin.load_main_gis('missing.gis')", "<error: exceptions.RuntimeError: load gis failed!>"},
        {"plain.load_main_gis('skin_wave.gis')", "<error: exceptions.RuntimeError: load gis failed!>"},
        {"plain.load_action('skin_wave.gis')", "None"},
    });
    EXPECT_EQ(animation.GetAnimator().GetAnimCount(-1), 3) << "Stand, Walk and the action's Wave";
    EXPECT_EQ(animation.FindAnimation("Wave"), 2);
    // Finding the name is not enough: the joined clip must also play by its new index, 2, which
    // follows the model's own 0 and 1.
    EXPECT_TRUE(animation.PlayAnimation(2, 0.0f, 0, 0.0f, 2, 1.0f, 1));
    ASSERT_TRUE(Run("skin.load_main_gis('skin_wave.gis')\n"));
    // A main file becomes an animation set of its own beside the first one, where the action's
    // clip had joined the existing set.
    EXPECT_EQ(animation.GetAnimator().animSets.size(), 2u);
    ASSERT_TRUE(Run("skin.remove_action('skin_wave.gis')\n"));
    EXPECT_EQ(animation.GetAnimator().animSets.size(), 1u);
    // Removing the file takes away the set it added, but the Wave that load_action had joined to
    // the main data stays, so the count is still 3 and not 2.
    EXPECT_EQ(animation.GetAnimator().GetAnimCount(-1), 3);
}

}  // namespace
}  // namespace zubo::world
