// world.scene's settings methods in the embedded interpreter: their arguments reach the scene.
#include <Python.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/world/lighting/mirror_mgr.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/recording_terrain.h"
#include "tests/engine/world/scene_script_fixture.h"

namespace zubo::world {
namespace {

using SceneSettingsScriptTest = testing::ScriptSceneTest;

// The terrain module's script factory: a list stands for each terrain's script object.
class ListTerrainScripts final : public ITerrainScripts {
public:
    // Every call makes a different list, so an identity check in the script can tell a kept object
    // from one made again.
    PyObject* CreateScriptObject(ISceneTerrain&) override {
        ++made;
        return PyList_New(0);
    }
    // Counts the factory calls, which shows whether a second read of the attribute came back to
    // the factory.
    int made = 0;
};

// Covers the attribute in three states: without a terrain, with one, and on an attempt to write to
// it.
TEST_F(SceneSettingsScriptTest, TheTerrainAttributeAsksTheTerrainModuleOnceAndKeepsItsObject) {
    ListTerrainScripts scripts;
    // The services hold a plain pointer to this local object, so it has to be taken out again
    // before the test returns.
    GetWorldServices().terrainPython = &scripts;
    EXPECT_EQ(python::testing::Eval("scene.terrain"), "None") << "no terrain yet";
    testing::RecordingTerrain terrain;
    ASSERT_TRUE(scene->SetTerrain(&terrain));
    // The two reads in this expression would give two unequal identities if the scene did not keep
    // the first object.
    EXPECT_EQ(python::testing::Eval("scene.terrain is scene.terrain"), "True");
    EXPECT_EQ(scripts.made, 1);
    // An assignment is a statement and Eval takes an expression, so setattr is used to bring the
    // error back as text.
    EXPECT_EQ(python::testing::Eval("setattr(scene, 'terrain', 1)"),
              "<error: exceptions.AttributeError: attribute 'terrain' of 'world.scene' objects is not writable>");
    // The terrain is a local as well, so the scene lets go of it before it is destroyed at the end
    // of the test.
    scene->SetTerrain(nullptr);
    GetWorldServices().terrainPython = nullptr;
}

// The script sets everything in one go, and the C++ getters then show where each argument landed.
TEST_F(SceneSettingsScriptTest, FogWeatherAndSkyFogReachTheScene) {
    ASSERT_TRUE(
        python::testing::Exec("scene.set_fog(1, 4, 0xFFFF0000, 10.0, 100.0)\n"
                              "scene.set_skyfog(1.0, 2.0, 3.0, 4.0)\n"
                              "scene.set_weatherinfo(1, 0.5)\n"
                              "scene.set_weatherinfo(2, 9.0)\n"));
    FogInfo fog;
    scene->GetFogBlock(fog);
    // The type comes from the second argument of set_fog, not from the leading 1.
    EXPECT_EQ(fog.type, 4);
    EXPECT_EQ(fog.starts[0], 10.0f);
    EXPECT_EQ(fog.end, 100.0f);
    // The call passes no density, exponent or maximum, and all three read 1.
    EXPECT_EQ(fog.density, 1.0f);
    EXPECT_EQ(fog.exponent, 1.0f);
    EXPECT_EQ(fog.maxValue, 1.0f);
    // The colour is packed with alpha in the top byte: 0xFFFF0000 has alpha FF, red FF, green 00
    // and blue 00, which gives (1, 0, 0, 1).
    EXPECT_EQ(fog.color.saved, ColorF(1, 0, 0, 1));
    // The two middle arguments change places on the way in: 1, 2, 3, 4 is held as 1, 3, 2, 4.
    EXPECT_EQ(fog.skyFog, (std::array<float, 4>{1.0f, 3.0f, 2.0f, 4.0f}));
    // There are two weather slots, 0 and 1. The 0.5 went to slot 1, and the 9.0 meant for slot 2
    // left no trace and raised no error.
    EXPECT_EQ(scene->GetWeatherInfo(), (std::array<float, 2>{0.0f, 0.5f}));
}

TEST_F(SceneSettingsScriptTest, MirrorSettingsReachTheMirrorManager) {
    ASSERT_TRUE(
        python::testing::Exec("scene.mirror_reflect = world.MIRROR_REFLECT_SKY\n"
                              "scene.mirror_cull_center = math3d.vector(1, 2, 3)\n"
                              "scene.mirror_cull_radius = 10\n"));
    // The scene hands out its managers by object kind, so the mirror settings need a cast to the
    // concrete class before they can be read.
    auto* mirrors = dynamic_cast<MirrorMgr*>(scene->GetObjectMgr(kMirrorObject));
    ASSERT_NE(mirrors, nullptr);
    EXPECT_EQ(mirrors->GetReflectMode(), MirrorMgr::kReflectSky);
    EXPECT_EQ(mirrors->GetCullCenter(), Vector3(1, 2, 3));
    EXPECT_EQ(mirrors->GetCullRadius(), 10.0f);
    // The radius was set as the integer 10 and reads back as a float, and the reflect mode reads
    // back as the number behind its constant.
    EXPECT_EQ(python::testing::Eval("(scene.mirror_reflect, scene.mirror_cull_radius, scene.mirror_cull_center.y)"),
              "(1, 10.0, 2.0)");
    // The wrong types fail differently: the vector setter raises a RuntimeError, the integer
    // setter a TypeError.
    EXPECT_EQ(python::testing::Eval("setattr(scene, 'mirror_cull_center', 4)"),
              "<error: exceptions.RuntimeError: math3d.vector is needed!>");
    EXPECT_EQ(python::testing::Eval("setattr(scene, 'mirror_reflect', 'x')"),
              "<error: exceptions.TypeError: an integer is required>");
}

// The conversion is all or nothing: the scene takes a dict's macros when every pair fits and
// otherwise keeps what it had.
TEST_F(SceneSettingsScriptTest, MacrosNeedStringsAndSetNothingOnAnError) {
    EXPECT_EQ(python::testing::Eval("scene.set_macros({'FOG': 1})"),
              "<error: exceptions.TypeError: Only PyDict with string values can be converted to Shader Macro.>");
    EXPECT_EQ(python::testing::Eval("scene.set_macros([])"), "<error: exceptions.TypeError: dict expected!>");
    EXPECT_TRUE(scene->GetSceneMacros().empty());
    // A name or value that does not fit its 32-character field refuses the whole dict.
    for (const char* refused : {"{'FOG': 'TRUE', 'L' * 32: 'x'}", "{'FOG': 'V' * 32}"}) {
        // Thirty-two characters would need a 33rd for the terminator. The first dict also holds a
        // good pair, 'FOG': 'TRUE', which must not slip in before the long name is refused.
        EXPECT_EQ(python::testing::Eval(std::string("scene.set_macros(") + refused + ")"),
                  "<error: exceptions.TypeError: Shader macro names and values must be shorter than 32 characters.>")
            << refused;
        EXPECT_TRUE(scene->GetSceneMacros().empty()) << refused;
    }
    ASSERT_TRUE(python::testing::Exec("scene.set_macros({'FOG': 'TRUE', 'L' * 31: 'V' * 31})\n"));
    ASSERT_EQ(scene->GetSceneMacros().size(), 2u);
    // The order of a Python dict's items is not relied on, so the long pair is searched for
    // instead of being expected at an index.
    bool longest = false;
    for (const SceneMacro& macro : scene->GetSceneMacros())
        longest = longest ||
                  (std::string(macro.name) == std::string(31, 'L') && std::string(macro.value) == std::string(31, 'V'));
    EXPECT_TRUE(longest) << "31 characters and the terminator fill the field";
}

TEST_F(SceneSettingsScriptTest, ActivityRegionLayersAndOffsets) {
    // An argument that is no position answers False without raising. Two floats and a vector are
    // both accepted as a point, and this test has set no region that could exclude them.
    EXPECT_EQ(python::testing::Eval("scene.check_in_activity_convex('x')"), "False");
    EXPECT_EQ(python::testing::Eval("scene.check_in_activity_convex(1.0, 2.0)"), "True");
    EXPECT_EQ(python::testing::Eval("scene.check_in_activity_convex(math3d.vector(1, 2, 3))"), "True");
    EXPECT_EQ(python::testing::Eval("scene.translate_all(3)"),
              "<error: exceptions.TypeError: Invalid offset type, which should be a math3d.vector3!>");
    // The -1 names no loaded file, and the script must still run through to the calls after it.
    ASSERT_TRUE(
        python::testing::Exec("scene.translate_all(math3d.vector(1, 2, 3))\nscene.unload(-1)\n"
                              "scene.set_render_quality(2)\nscene.set_lod_interval(5)\n"));
    // The offset shows on the scene's default node, which now stands exactly at the vector passed
    // in.
    EXPECT_EQ(scene->GetDefaultNode()->GetPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(scene->GetRenderQuality(), 2);
    EXPECT_EQ(scene->GetLodManager().GetInterval(), 5);
}

TEST_F(SceneSettingsScriptTest, SettingPropertiesReadBackWhatTheySet) {
    ASSERT_TRUE(
        python::testing::Exec("scene.lightmap_env_color = 0xFF102030\n"
                              "scene.lightmap_dir_color = 0x80FF0000\n"
                              "scene.lightmap_point_color = 0xFF00FF00\n"
                              "scene.no_lightmap_object_color = 0xFF0000FF\n"
                              "scene.lightmap_dir_scale = 2.5\n"
                              "scene.lightmap_point_scale = 0.5\n"
                              "scene.scene_time = 12.25\n"
                              "scene.min_lod_level = -2\n"
                              "scene.skybox_path = ('sky/dome.gim',)\n"));
    // Colours read back as unsigned numbers: 0xFF102030 is 4279246896, although its top bit is
    // set.
    EXPECT_EQ(python::testing::Eval("scene.lightmap_env_color"), "4279246896");
    EXPECT_EQ(python::testing::Eval("(scene.lightmap_dir_color, scene.lightmap_point_color, "
                                    "scene.no_lightmap_object_color)"),
              "(2164195328, 4278255360, 4278190335)");
    EXPECT_EQ(scene->GetLightmapColor(Scene::LightmapColor::Directional).current, ColorF(0x80FF0000u));
    EXPECT_EQ(python::testing::Eval("(scene.lightmap_dir_scale, scene.lightmap_point_scale, scene.scene_time)"),
              "(2.5, 0.5, 12.25)");
    EXPECT_EQ(python::testing::Eval("scene.min_lod_level"), "-2");
    EXPECT_EQ(scene->GetDayTime(), 12.25f) << "the lights take their colours at the scene time";
    // The path was assigned as a one-element tuple, yet both the scene and the script read back
    // the plain string.
    EXPECT_EQ(scene->GetSkyBoxPath(), "sky/dome.gim");
    EXPECT_EQ(python::testing::Eval("scene.skybox_path"), "'sky/dome.gim'");
    // A bare string is no argument list; a wrong type is the interpreter's error.
    EXPECT_NE(python::testing::Eval("setattr(scene, 'skybox_path', 'x')").find("<error:"), std::string::npos);
    EXPECT_NE(python::testing::Eval("setattr(scene, 'scene_time', 'x')").find("<error: exceptions.TypeError"),
              std::string::npos);
    // The failed assignment above must leave the earlier path in place.
    EXPECT_EQ(scene->GetSkyBoxPath(), "sky/dome.gim");
    EXPECT_EQ(python::testing::Eval("delattr(scene, 'min_lod_level')"),
              "<error: exceptions.TypeError: the attribute cannot be deleted!>");

    // Only True switches the vegetation on.
    ASSERT_TRUE(python::testing::Exec("scene.vegetation_enable = True\n"));
    // The switch is on at this point, so the next assignment shows that 1 turns it off and is not
    // merely ignored.
    EXPECT_EQ(python::testing::Eval("scene.vegetation_enable"), "True");
    ASSERT_TRUE(python::testing::Exec("scene.vegetation_enable = 1\n"));
    EXPECT_FALSE(scene->GetVegetationSwitch());
}

TEST_F(SceneSettingsScriptTest, GrassAndGpuParticleSettingsReachTheScene) {
    ASSERT_TRUE(
        python::testing::Exec("scene.set_grass_coll(1.0, 2.0, 3.0, 4.0)\n"
                              "scene.set_gpu_particle_pos(tuple(float(i) for i in range(1000)))\n"));
    EXPECT_EQ(scene->GetGrassCollision(), (std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
    // This is a reference to the scene's own buffer, so the check at the end of the test reads
    // what the failed calls left behind.
    const auto& positions = scene->GetGpuParticlePositions();
    EXPECT_EQ(positions[0], 0.0f);
    EXPECT_EQ(positions[719], 719.0f) << "a longer tuple is cut to the buffer";
    // The first element is a valid 5.0 and the second is not a float. Had the values been stored
    // one by one, position 0 would now hold 5.
    EXPECT_EQ(python::testing::Eval("scene.set_gpu_particle_pos((5.0, 'x'))"),
              "<error: exceptions.TypeError: a float is required>");
    // The container has to be a tuple: a list is refused even though its element is a float.
    EXPECT_EQ(python::testing::Eval("scene.set_gpu_particle_pos([1.0])"),
              "<error: exceptions.TypeError: a tuple of floats is needed!>");
    EXPECT_EQ(positions[0], 0.0f) << "a failed call changes nothing";
}

}  // namespace
}  // namespace zubo::world
