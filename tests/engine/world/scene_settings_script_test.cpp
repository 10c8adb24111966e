// world.scene's settings methods in the embedded interpreter: their arguments reach the scene.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/python/binding/math3d_module.h"
#include "engine/world/mirror_mgr.h"
#include "engine/world/py_scene.h"
#include "engine/world/py_world_module.h"
#include "engine/world/scene.h"
#include "engine/world/scene_registry.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/render_stand_in.h"

namespace zubo::world {
namespace {

class SceneSettingsScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The interpreter is started once per process and not shut down in TearDown, so later
        // tests find it running. The modules must be set up before the script below imports them.
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        ASSERT_TRUE(python::testing::Exec("import world, math3d\nscene = world.scene()\n"));
        // Borrowed from the dictionary of __main__, so no reference is dropped here.
        PyObject* handle = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "scene");
        ASSERT_NE(handle, nullptr);
        scene = SceneOfScript(handle);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // Drops the script's reference first, then the registry is emptied, so the next test
        // starts with a scene of its own.
        ASSERT_TRUE(python::testing::Exec("del scene\n"));
        SceneRegistry::Instance().Clear();
    }

    testing::RenderStandIn renderer;
    Scene* scene = nullptr;
};

// Density, exponent and maximum are not given by the script and are expected as 1. The colour is
// read as alpha, red, green, blue, so 0xFFFF0000 is opaque red. The sky fog arguments 1, 2, 3, 4
// are stored as 1, 3, 2, 4, with the middle two exchanged. Weather has two slots: index 1 takes
// 0.5, and index 2 is ignored without raising an error.
TEST_F(SceneSettingsScriptTest, FogWeatherAndSkyFogReachTheScene) {
    ASSERT_TRUE(
        python::testing::Exec("scene.set_fog(1, 4, 0xFFFF0000, 10.0, 100.0)\n"
                              "scene.set_skyfog(1.0, 2.0, 3.0, 4.0)\n"
                              "scene.set_weatherinfo(1, 0.5)\n"
                              "scene.set_weatherinfo(2, 9.0)\n"));
    FogInfo fog;
    scene->GetFogBlock(fog);
    EXPECT_EQ(fog.type, 4);
    EXPECT_EQ(fog.starts[0], 10.0f);
    EXPECT_EQ(fog.end, 100.0f);
    EXPECT_EQ(fog.density, 1.0f);
    EXPECT_EQ(fog.exponent, 1.0f);
    EXPECT_EQ(fog.maxValue, 1.0f);
    EXPECT_EQ(fog.color.saved, ColorF(1, 0, 0, 1));
    EXPECT_EQ(fog.skyFog, (std::array<float, 4>{1.0f, 3.0f, 2.0f, 4.0f}));
    EXPECT_EQ(scene->GetWeatherInfo(), (std::array<float, 2>{0.0f, 0.5f}));
}

TEST_F(SceneSettingsScriptTest, MirrorSettingsReachTheMirrorManager) {
    ASSERT_TRUE(
        python::testing::Exec("scene.mirror_reflect = world.MIRROR_REFLECT_SKY\n"
                              "scene.mirror_cull_center = math3d.vector(1, 2, 3)\n"
                              "scene.mirror_cull_radius = 10\n"));
    auto* mirrors = dynamic_cast<MirrorMgr*>(scene->GetObjectMgr(kMirrorObject));
    ASSERT_NE(mirrors, nullptr);
    EXPECT_EQ(mirrors->GetReflectMode(), MirrorMgr::kReflectSky);
    EXPECT_EQ(mirrors->GetCullCenter(), Vector3(1, 2, 3));
    EXPECT_EQ(mirrors->GetCullRadius(), 10.0f);
    // Reads the same settings back through the script's getters, with the sky constant showing as
    // plain 1.
    EXPECT_EQ(python::testing::Eval("(scene.mirror_reflect, scene.mirror_cull_radius, scene.mirror_cull_center.y)"),
              "(1, 10.0, 2.0)");
    // Written with setattr because an assignment is a statement and Eval needs an expression whose
    // error it can return as text.
    EXPECT_EQ(python::testing::Eval("setattr(scene, 'mirror_cull_center', 4)"),
              "<error: exceptions.TypeError: a math3d.vector is required!>");
    EXPECT_EQ(python::testing::Eval("setattr(scene, 'mirror_reflect', 'x')"),
              "<error: exceptions.TypeError: an integer is required>");
}

TEST_F(SceneSettingsScriptTest, MacrosNeedStringsAndSetNothingOnAnError) {
    EXPECT_EQ(python::testing::Eval("scene.set_macros({'FOG': 1})"),
              "<error: exceptions.TypeError: Only PyDict with string values can be converted to Shader Macro.>");
    EXPECT_EQ(python::testing::Eval("scene.set_macros([])"), "<error: exceptions.TypeError: dict expected!>");
    // Neither of the two refused calls may leave a macro behind.
    EXPECT_TRUE(scene->GetSceneMacros().empty());
    ASSERT_TRUE(python::testing::Exec("scene.set_macros({'FOG': 'TRUE', 'L' * 40: 'x'})\n"));
    ASSERT_EQ(scene->GetSceneMacros().size(), 2u);
    bool longName = false;
    // A name of 40 letters fills all 32 characters of the field and may leave no terminator, so
    // strnlen limits the read to the field.
    for (const SceneMacro& macro : scene->GetSceneMacros())
        longName = longName || std::string(macro.name, strnlen(macro.name, 32)) == std::string(32, 'L');
    EXPECT_TRUE(longName) << "a name longer than its field is cut to it";
}

TEST_F(SceneSettingsScriptTest, ActivityRegionLayersAndOffsets) {
    // An unsuitable argument answers False here instead of raising an error. Two numbers and a
    // vector are both accepted, and with no region set in this test each point counts as inside.
    EXPECT_EQ(python::testing::Eval("scene.check_in_activity_convex('x')"), "False");
    EXPECT_EQ(python::testing::Eval("scene.check_in_activity_convex(1.0, 2.0)"), "True");
    EXPECT_EQ(python::testing::Eval("scene.check_in_activity_convex(math3d.vector(1, 2, 3))"), "True");
    EXPECT_EQ(python::testing::Eval("scene.translate_all(3)"),
              "<error: exceptions.TypeError: Invalid offset type, which should be a math3d.vector3!>");
    // The unload(-1) call only has to run without an error; the other three are checked below.
    ASSERT_TRUE(
        python::testing::Exec("scene.translate_all(math3d.vector(1, 2, 3))\nscene.unload(-1)\n"
                              "scene.set_render_quality(2)\nscene.set_lod_interval(5)\n"));
    // The default node of the new scene stood at the origin, so its position now equals the
    // offset.
    EXPECT_EQ(scene->GetDefaultNode()->GetPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(scene->GetRenderQuality(), 2);
    EXPECT_EQ(scene->GetLodManager().GetInterval(), 5);
}

}  // namespace
}  // namespace zubo::world
