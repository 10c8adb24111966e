// world.scene's fog reads, radiance, ambient colour, height map, music and old switches in the embedded
// interpreter, over the scene they reach; the height-map file is Python's struct's
// (tests/fixtures/world/make_heightmap_files.py).
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/python/type_object_init.h"
#include "engine/world/effects/decal_mgr.h"
#include "engine/world/objects/sim_ui_mgr.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "engine/world/scene/i_scene_script_bridges.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_music.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/space/scene_environment.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/python/world_module_fixture.h"
#include "tests/engine/world/recording_terrain.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

#include "env_map_sh_files.inc"
#include "heightmap_files.inc"

using python::testing::Eval;

// The sub-modules' bridges: each part's script object begins as a scene handle does, and its invalidate
// hook counts the handles that let it go.
struct PartObject {
    // Must stay the first member. Make casts the object's address to PyObject*, so the Python
    // header inside the head has to be at offset zero.
    SceneScriptHead head;
};

// One object serves both interfaces, and both wrap methods go through Make. The record is static,
// so it outlives an instance and must be cleared by the test that reads it.
class RecordingBridges final : public ILandscapePython, public IDetourPython {
public:
    RecordingBridges() {
        // The type is static and starts zeroed, so a null tp_name means it has not been set up
        // yet. Later instances skip the setup and do not ready the same type twice.
        if (type.tp_name == nullptr) {
            python::InitTypeObject(type, "test.scene_part", sizeof(PartObject));
            PyType_Ready(&type);
        }
    }
    PyObject* WrapLandscape(ILoadingUnit*) override { return Make("landscape"); }
    PyObject* WrapSceneDetour(INavigationObject*) override { return Make("navigation"); }

    // Holds one entry for each object made, in order, which lets a test tell a cached part from
    // one that was wrapped again.
    static inline std::vector<std::string> made;
    static inline int invalidated = 0;

private:
    static PyObject* Make(const char* part) {
        made.emplace_back(part);
        auto* object = PyObject_New(PartObject, &type);
        // PyObject_New fills in only the reference count and the type. The other fields hold
        // whatever was in the memory, so the weak reference list and the hook are set by hand
        // before the object is handed out.
        object->head.weakReferences = nullptr;
        // A lambda without captures converts to a plain function pointer. It has no instance to
        // reach, which is why the counter is static.
        object->head.invalidate = [](PyObject*) { ++invalidated; };
        return reinterpret_cast<PyObject*>(object);
    }
    // Python objects point to their type for as long as they live, so the type must not go away
    // with a bridges object that is local to a test.
    static inline PyTypeObject type{};
};

class SceneEnvironmentScriptTest : public testing::WorldModuleFixture {
protected:
    // Looked up on each call and not stored, because a test may delete the Python name and bind it
    // to a new scene.
    Scene* TheScene() { return SceneNamed("scene"); }
};

TEST_F(SceneEnvironmentScriptTest, TheFogReadsBackAsItWasSet) {
    ASSERT_TRUE(Run("scene.set_fog(1, 4, 0xFF336699, 10.0, 100.0)\nscene.set_skyfog(1.0, 2.0, 3.0, 4.0)\n"));
    // The first two elements both show the second argument: set_fog(1, 4, ...) reads back as 4, 4.
    // The colour comes back as a Python long, 0xFF336699 being 4281558681, and the ten floats that
    // were not passed show their defaults.
    ExpectShown({
        {"scene.get_fog()", "(4, 4, 4281558681L, 10.0, 100.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0)"},
        {"scene.get_skyfog()", "(1.0, 2.0, 3.0, 4.0)"},
    });
    // Passes all fifteen arguments with a different number for each float, so two swapped fields
    // would show in the slice below.
    ASSERT_TRUE(
        Run("scene.set_fog(0, 2, 0x80FFFFFF, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0)\n"));
    EXPECT_EQ(Eval("scene.get_fog()[3:]"), "(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0)");
    // Here the first argument is 0 and the reading starts with 2, 2, so that argument is not what
    // the first element returns.
    EXPECT_EQ(Eval("scene.get_fog()[:3]"), "(2, 2, 2164260863L)");
}

TEST_F(SceneEnvironmentScriptTest, TheDefaultRadianceAndTheAmbientColourReachTheScene) {
    // The radiance colours are nearly all different, so a face or channel in the wrong place
    // changes the result.
    ASSERT_TRUE(
        Run("scene.set_default_radiance(0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000)\n"
            "scene.ambient_color = 0xFF204060\n"));
    AmbientBlock cube;
    TheScene()->GetDefaultRadianceCube(cube);
    const uint32_t colours[6] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};
    for (int face = 0; face < 6; ++face) {
        for (int channel = 0; channel < 3; ++channel) {
            // Takes red, green and blue by shifting 16, 8 and 0 bits, and leaves the alpha byte
            // out. For face 0 and channel 0, 0xFF102030 gives 0x10 = 16, so the cube must hold 16
            // / 255, about 0.063.
            const uint32_t byte = colours[face] >> (16 - 8 * channel) & 0xFF;
            EXPECT_FLOAT_EQ(cube[face * 3 + channel], byte / 255.0f) << face << " " << channel;
        }
    }
    // 0xFF204060 is 4280303712. It prints as a plain int, without the L suffix that the fog colour
    // carries.
    EXPECT_EQ(Eval("scene.ambient_color"), "4280303712");
    // The older call writes the same value the attribute reads, 0xFF010203 = 4278256131, and adds
    // a warning to the log.
    ASSERT_TRUE(Run("scene.set_ambient_light(0xFF010203)\n"));
    EXPECT_EQ(Eval("scene.ambient_color"), "4278256131");
    EXPECT_TRUE(
        files.log.Contains("scene.set_ambient_light() will be abandoned, please call scene.ambient_color instead"));
    EXPECT_EQ(Eval("setattr(scene, 'ambient_color', 'red')"), "<error: exceptions.TypeError: an integer is required>");
}

TEST_F(SceneEnvironmentScriptTest, AHeightMapFileIsQueriedAtItsTruncatedCells) {
    const zubo::testing::ScratchFolder folder("scene-environment-script");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene opens it. Binary mode keeps the bytes as they are.
    std::ofstream(folder.Path() / "h.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(kTwoByThree.data()), static_cast<std::streamsize>(kTwoByThree.size()));
    const zubo::testing::ResFolderFiles heights{folder.Path().c_str()};
    // The file system has to be in place before the load below. The cast is needed because heights
    // is const while the service holds a non-const pointer.
    GetWorldServices().resFileSystem = const_cast<game::ResFileSystem*>(&heights.resFiles);
    ASSERT_TRUE(Run("scene.load_scene_heightmap('h.bin')\n"));
    // The first row uses fractional coordinates: truncation takes 1.9 to 1, where rounding would
    // take it to 2. A negative coordinate gives 0.0 without raising; a value that is not a number
    // raises.
    ExpectShown({
        {"scene.query_scene_heightmap(1.9, 2.2)", "5.5"},
        {"scene.query_scene_heightmap(2.0, 0.0)", "2.5"},
        {"scene.query_scene_heightmap(-1.0, 0.0)", "0.0"},
        {"scene.query_scene_heightmap('x', 0.0)", "<error: exceptions.TypeError: a float is required>"},
    });
    // The load of a missing file does not raise, so Run succeeds, and the query after it still
    // answers from the first map.
    ASSERT_TRUE(Run("scene.load_scene_heightmap('missing.bin')\n"));
    EXPECT_EQ(Eval("scene.query_scene_heightmap(1.0, 0.0)"), "1.5") << "a missing file keeps the map";
}

// The document ElementTree wrote: its matrices reach the settings as numpy parsed them.
TEST_F(SceneEnvironmentScriptTest, EnvironmentAndIrradianceMapsAndEnvFiles) {
    const zubo::testing::ScratchFolder folder("scene-environment-maps");
    // No .dds file is written. The environment map rows depend on the companion document, whose
    // name is the map's name with _irrad.sh in place of the extension.
    std::ofstream(folder.Path() / "sky_irrad.sh") << kEnvMapSh;
    // Well-formed, but its attribute has only two numbers and cannot fill a matrix. The next file
    // is different: it is not valid XML at all.
    std::ofstream(folder.Path() / "bare_irrad.sh") << "<SH R=\"1,2\"/>";
    std::ofstream(folder.Path() / "broken_irrad.sh") << "<SH";
    // The colour is listed as alpha, red, green, blue in decimal: 255, 16, 32, 48 is 0xFF102030.
    // The element's spelling is part of the format that is read.
    std::ofstream(folder.Path() / "env.xml")
        << "<Root><DefaultSceneConfig><Env><BackgroudColor Color=\"255,16,32,48\"/>"
        << "<UserProperty><p key=\"weather\" value=\"rain\"/></UserProperty></Env></DefaultSceneConfig></Root>";
    // Parses correctly but has no Env element, so load_env has nothing to take and returns False.
    std::ofstream(folder.Path() / "no_env.xml") << "<Root><DefaultSceneConfig/></Root>";
    const zubo::testing::ResFolderFiles maps{folder.Path().c_str()};
    // sky.png fails although sky_irrad.sh exists, so the extension counts as well. The three
    // failures come before the success, so the state checked below is the work of the last row.
    ExpectShown({
        {"scene.set_default_env_map('sky.png')", "False"},
        {"scene.set_default_env_map('none.dds')", "False"},
        {"scene.set_default_env_map('broken.dds')", "False"},
        {"scene.set_default_env_map('sky.dds')", "True"},
    });
    // Held by reference, so the later checks see what each following call changed.
    const SceneEnvironment& env = TheScene()->GetEnvironment();
    EXPECT_EQ(env.envMapPath, "sky.dds");
    ASSERT_NE(TheScene()->GetEnvironmentMap(), nullptr);
    // Compared exactly, without a tolerance: the parsed floats have to equal the ones numpy
    // produced.
    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(env.irradiance[channel][i], kEnvMapShMatrices[channel][i]) << channel << " " << i;
    // A matrix attribute that does not read is a zero matrix.
    EXPECT_EQ(Eval("scene.set_default_env_map('bare.dds')"), "True");
    // The sky map filled this matrix earlier, so a zero shows that the unreadable attribute
    // overwrote it instead of leaving old values behind.
    EXPECT_EQ(env.irradiance[0][0], 0.0f);

    ExpectShown({
        {"scene.set_irradiance_map('cube_a.dds', 'cube_b.dds')", "True"},
        {"scene.set_irradiance_map('cube_c.dds', 'missing.dds')", "False"},
        {"scene.set_irradiance_map('unloaded.dds', 'cube_d.dds')", "False"},
    });
    // The two maps are stored one by one. The second call stores cube_c and then fails on
    // missing.dds; the third fails on its first path and does not go on to cube_d. That leaves
    // cube_c in slot 0 and cube_b in slot 1.
    EXPECT_EQ(env.irradianceMaps[0], "cube_c.dds") << "an earlier success stays";
    EXPECT_EQ(env.irradianceMaps[1], "cube_b.dds");

    ExpectShown({
        {"scene.load_env('env.xml')", "True"},
        {"scene.load_env('no_env.xml'), scene.load_env('nothing.xml')", "(False, False)"},
    });
    // Two failed loads came after the good one, so this also shows that they left the properties
    // alone.
    EXPECT_EQ(env.userProperties.at("weather"), "rain");
    EXPECT_EQ(env.backgroundColor, 0xFF102030u);
}

TEST_F(SceneEnvironmentScriptTest, BackgroundQualityAndVegetationRanges) {
    // The density range is given as the integer 40 and reads back as 40.0, so integers are
    // accepted where a float is wanted.
    ASSERT_TRUE(
        Run("scene.background_color = 0xFF112233\nscene.render_quality_value = 3\n"
            "scene.set_vegetation_visible_range(120.0)\nscene.set_vegetation_full_density_range(40)\n"));
    EXPECT_EQ(TheScene()->GetEnvironment().backgroundColor, 0xFF112233u);
    EXPECT_EQ(TheScene()->GetRenderQuality(), 3);
    // True is refused although Python's bool is a kind of int, so the range setters test for it
    // separately. The background colour 0xFF112233 reads as 4279312947.
    ExpectShown({
        {"scene.background_color, scene.render_quality_value", "(4279312947, 3)"},
        {"scene.get_vegetation_visible_range(), scene.get_vegetation_full_density_range()", "(120.0, 40.0)"},
        {"scene.set_vegetation_visible_range(True)", "<error: exceptions.TypeError: value is not a float!>"},
        {"scene.set_vegetation_full_density_range('far')", "<error: exceptions.TypeError: value is not a float!>"},
        {"setattr(scene, 'background_color', 1.5)", "<error: exceptions.TypeError: an integer is required>"},
        {"setattr(scene, 'render_quality_value', 'high')", "<error: exceptions.TypeError: an integer is required>"},
    });
    EXPECT_EQ(TheScene()->GetVegetationMgr().GetVisibleRange(), 120.0f) << "a refused value changes nothing";
}

TEST_F(SceneEnvironmentScriptTest, NavigationBrightnessAndDecalSwitchesReachTheScene) {
    // The first two rows read the defaults before anything is set. The refused assignments follow,
    // and the two bool attributes have different error texts, so each is spelled out.
    ExpectShown({
        {"scene.detour_auto_build, scene.brightness_controll_factor, scene.enable_decal", "(False, 1.0, True)"},
        {"scene.lightprobe_enable", "True"},
        {"setattr(scene, 'detour_auto_build', 1)", "<error: exceptions.TypeError: value is not a bool!>"},
        {"setattr(scene, 'enable_decal', 0)", "<error: exceptions.TypeError: bool value is needed!>"},
        {"setattr(scene, 'brightness_controll_factor', 'dim')", "<error: exceptions.TypeError: a float is required>"},
    });
    // lightprobe_enable accepts the integer 1 without raising, unlike the two bool attributes
    // above, but the scene then reports it as disabled.
    ASSERT_TRUE(
        Run("scene.detour_auto_build = True\nscene.brightness_controll_factor = 0.25\n"
            "scene.enable_decal = False\nscene.lightprobe_enable = 1\n"));
    EXPECT_TRUE(TheScene()->GetNavigationSwitch());
    EXPECT_EQ(TheScene()->GetBrightnessFactor(), 0.25f);
    // Read from the decal manager, which holds the state that the scene attribute switches.
    EXPECT_FALSE(TheScene()->GetDecalMgr()->IsVisible());
    EXPECT_FALSE(TheScene()->IsLightProbeEnabled()) << "only True enables";
    ExpectShown(
        {{"scene.detour_auto_build, scene.brightness_controll_factor, scene.enable_decal", "(True, 0.25, False)"}});
}

TEST_F(SceneEnvironmentScriptTest, MusicConvexAndOldSwitches) {
    // set_default_bgm returns the event that was set before, so the call for the town gives back
    // the field's event. The frame_perf row uses the fact that setattr returns None: the
    // expression goes on to the read, which still gives False after True was assigned.
    ExpectShown({
        {"scene.set_default_bgm('event:/music/field')", "''"},
        {"scene.set_default_bgm(''), scene.set_default_bgm('event:/music/town')", "('', 'event:/music/field')"},
        {"scene.set_default_bgm(3)", "<error: exceptions.TypeError: argument 1 must be string, not int>"},
        {"scene.get_music_area()", "None"},
        {"scene.set_scene_music_state(True), scene.set_scene_music_param('tension', 0.5)", "(None, None)"},
        {"scene.set_chunk_range_in_convex(320.0)", "None"},
        {"scene.set_draw_convex(True)", "None"},
        {"scene.set_convex_change_callback_tag(1)", "<error: exceptions.TypeError: value is not boolen!>"},
        {"scene.set_convex_change_callback_tag(False)", "None"},
        {"scene.reload_visibility_data(), scene.set_debug_visibility(1), scene.get_debug_visibility(2)",
         "(None, None, False)"},
        {"scene.frame_perf", "False"},
        {"setattr(scene, 'frame_perf', True) or scene.frame_perf", "False"},
        {"scene.bsp_tree", "None"},
        {"scene.update_expansion", "False"},
        {"scene.print_statistics()", "None"},
        {"scene.enable_env_effect(0)", "None"},
        {"scene.get_enable_cgi_visiblility_culling()", "True"},
        {"scene.set_enable_cgi_visiblility_culling(0)", "<error: exceptions.TypeError: value is not a bool!>"},
        {"scene.set_enable_cgi_visiblility_culling(False), scene.get_enable_cgi_visiblility_culling()",
         "(None, False)"},
        {"scene.get_sky_mtl(), scene.get_sky_mtl(2)", "(None, None)"},
        {"scene.simui_enable_post_process(False)", "None"},
    });
    // The point is a million units out on x and z, far from any music area, so the answer falls
    // back to the default event set last.
    EXPECT_EQ(TheScene()->GetMusic().GetTrackEvent(Vector3(1.0e6f, 0.0f, 1.0e6f), 0), "event:/music/town")
        << "outside every area the default music plays";
    EXPECT_EQ(TheScene()->GetChunkRangeInConvex(), 320.0f);
    EXPECT_FALSE(TheScene()->IsEnvEffectEnabled());
    // Passing False moved the queue to the one after post-processing. The call below passes
    // nothing and moves it back, so the argument defaults to True.
    EXPECT_EQ(TheScene()->GetSimUiMgr()->GetQueue(), SimUiObjectMgr::kAfterPostProcessQueue);
    ASSERT_TRUE(Run("scene.simui_enable_post_process()\n"));
    EXPECT_EQ(TheScene()->GetSimUiMgr()->GetQueue(), SimUiObjectMgr::kPostProcessQueue);
    // The removed attributes still answer with a harmless value, and the log line is the sign that
    // they no longer do anything.
    EXPECT_TRUE(files.log.Contains("bsp_tree has been removed, use collision module instead!"));
    EXPECT_TRUE(files.log.Contains("scene.update_expansion is removed!"));
}

TEST_F(SceneEnvironmentScriptTest, SubModuleObjectsAreMadeOnceByTheirBridgesAndLetGoWithTheHandle) {
    // Read before a bridge is registered: a missing bridge gives None and raises nothing.
    ExpectShown({{"scene.landscape, scene.scene_detour", "(None, None)"}});
    RecordingBridges bridges;
    // The record is shared by the whole process, so it is cleared before the first count that
    // matters.
    RecordingBridges::made.clear();
    RecordingBridges::invalidated = 0;
    // Each service slot takes its own interface. The two bases lie at different addresses inside
    // the object, and the casts pick the right one for each slot.
    GetWorldServices().landscapePython = static_cast<ILandscapePython*>(&bridges);
    GetWorldServices().detourPython = static_cast<IDetourPython*>(&bridges);
    EXPECT_EQ(Eval("scene.landscape, scene.scene_detour"), "(None, None)") << "the scene has neither part";
    // Declared after the bridges and kept in this scope, so the scene can point to it until the
    // end of the test.
    testing::RecordingTerrain landscape;
    TheScene()->SetLandscape(&landscape);
    ExpectShown({
        {"scene.landscape is scene.landscape, type(scene.landscape).__name__", "(True, 'scene_part')"},
        {"scene.scene_detour", "None"},
    });
    // The landscape was read three times since it was set, yet there is one entry: the handle
    // keeps the first object. The reads made while the scene had no such part did not reach the
    // bridge either.
    EXPECT_EQ(RecordingBridges::made, (std::vector<std::string>{"landscape"}));
    // held keeps the part object alive while the scene handle goes, so the count of 1 comes from
    // the handle letting go and not from the part being freed.
    ASSERT_TRUE(Run("held = scene.landscape\ndel scene\n"));
    EXPECT_EQ(RecordingBridges::invalidated, 1);
    // Releases the part and binds a new scene to the name that the fixture looks up.
    ASSERT_TRUE(Run("del held\nscene = world.scene()\n"));
}

}  // namespace
}  // namespace zubo::world
