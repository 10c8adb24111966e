#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/python/binding/math3d_module.h"
#include "engine/world/space/camera.h"
#include "engine/world/lighting/light.h"
#include "engine/world/python/py_camera.h"
#include "engine/world/python/py_light.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/service/world.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::RenderStandIn;

// An expression and what the interpreter shows of it: its repr, or "<error: type: message>".
struct ShownCase {
    // Has to be an expression, so the tables write setattr(x, 'a', v) where a script would use an
    // assignment, which is a statement. setattr returns None, so a shown "None" means that the
    // value was taken without an exception.
    const char* code;
    // Strings appear with their quotes, as repr gives them: "'light'" is the text light, while
    // "None" is the object None.
    const char* shown;
};

// world.camera, world.light and the scene's camera and light methods in the embedded interpreter.
class WorldViewScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        ASSERT_TRUE(Run("import world, math3d\nscene = world.scene()\n"));
    }
    void TearDown() override {
        // A name that a test binds must be added here, or its camera or light lives on in the
        // interpreter after the test.
        ASSERT_TRUE(
            Run("for name in ('scene', 'cam', 'other', 'lone', 'lamp', 'spot'):\n"
                "    globals().pop(name, None)\n"));
        SceneRegistry::Instance().Clear();
    }

    static bool Run(const std::string& code) { return python::testing::Exec(code); }
    static void ExpectShown(const std::vector<ShownCase>& cases) {
        for (const ShownCase& item : cases)
            EXPECT_EQ(python::testing::Eval(item.code), item.shown) << item.code;
    }

    zubo::testing::EngineWideLog log;
    // Built with the fixture, before SetUp makes the first scene, and destroyed after TearDown has
    // cleared the scenes, so it is there for the whole life of what they draw with.
    RenderStandIn renderer;
};

TEST_F(WorldViewScriptTest, CamerasJoinTheirSceneAndItsActiveCamera) {
    // The first argument asks to become the scene's active camera: `cam` joins without it, `other`
    // takes the place, and `lone` belongs to no scene.
    ASSERT_TRUE(Run("cam = world.camera(False, scene)\nother = world.camera(True, scene)\nlone = world.camera()\n"));
    // A second argument that is not a scene is passed over and leaves the camera without one,
    // whereas a bad first argument raises. The active camera need not have been made for the
    // scene: `lone` is accepted, and so is None, which clears it.
    ExpectShown({
        {"scene.active_camera is other", "True"},
        {"cam.get_scene() is scene", "True"},
        {"lone.get_scene()", "None"},
        {"world.camera(True, 5).get_scene()", "None"},
        {"world.camera('x')", "<error: exceptions.TypeError: an integer is required>"},
        {"isinstance(cam, world.space_object)", "True"},
        {"str(cam).startswith('camera_')", "True"},
        {"setattr(scene, 'active_camera', None)", "None"},
        {"scene.active_camera", "None"},
        {"setattr(scene, 'active_camera', lone)", "None"},
        {"scene.active_camera is lone", "True"},
        {"setattr(scene, 'active_camera', 3)", "<error: exceptions.TypeError: a render.camera is required!>"},
        {"scene.create_camera(True) is scene.active_camera", "True"},
    });
    // The five are `cam`, `other`, `lone`, the one given 5 as its scene and the one from
    // create_camera. The call with 'x' raised before it made any.
    EXPECT_EQ(renderer.camerasMade, 5);
}

TEST_F(WorldViewScriptTest, CameraPropertiesCheckWhatTheyAreGiven) {
    ASSERT_TRUE(Run("cam = world.camera(True, scene)\n"));
    // Setting the field of view alone keeps the aspect at the 2.0 that set_perspect gave. A point
    // behind the camera, or one with a NaN coordinate, is answered with -99999. The far point
    // gives 2147483520, which is 2^31 - 128: the largest float below 2^31, since the greatest int
    // itself would round up to 2^31 as a float and no longer fit.
    ExpectShown({
        {"cam.fov", "45.0"},
        {"setattr(cam, 'aspect', float('nan'))", "<error: exceptions.ValueError: aspect is invalid!>"},
        {"setattr(cam, 'aspect', float('inf'))", "<error: exceptions.ValueError: aspect is invalid!>"},
        {"setattr(cam, 'aspect', float('-inf'))", "<error: exceptions.ValueError: aspect is invalid!>"},
        // Beyond float32's range a number is an infinity.
        {"setattr(cam, 'aspect', 1e300)", "<error: exceptions.ValueError: aspect is invalid!>"},
        {"setattr(cam, 'aspect', -1e300)", "<error: exceptions.ValueError: aspect is invalid!>"},
        {"cam.set_perspect(60, float('-inf'))", "<error: exceptions.ValueError: aspect is invalid!>"},
        {"cam.set_perspect(60, float('nan'))", "<error: exceptions.ValueError: aspect is invalid!>"},
        {"setattr(cam, 'aspect', 1.5)", "None"},
        {"cam.aspect", "1.5"},
        {"cam.set_perspect(60, 2.0)", "None"},
        {"(cam.fov, cam.aspect)", "(60.0, 2.0)"},
        {"setattr(cam, 'fov', 30)", "None"},
        {"cam.aspect", "2.0"},
        {"setattr(cam, 'z_range', [1, 2])", "<error: exceptions.TypeError: a tuple is required!>"},
        {"setattr(cam, 'z_range', (1,))", "<error: exceptions.TypeError: tuple size must be 2!>"},
        {"setattr(cam, 'z_range', (1, 'x'))", "<error: exceptions.TypeError: a float or int is required!>"},
        {"setattr(cam, 'z_range', (2, 500))", "None"},
        {"cam.z_range", "(2.0, 500.0)"},
        {"cam.transform_matrix", "<error: exceptions.TypeError: use camera.transformation instead please!>"},
        {"setattr(cam, 'look_at', 1)", "<error: exceptions.TypeError: lookat is a math3d.vector!>"},
        {"setattr(cam, 'projection_matrix', 1)", "<error: exceptions.TypeError: project_matrix is a math3d.matrix!>"},
        {"cam.set_shadow_distance(float('inf'))", "<error: exceptions.ValueError: dis is invalid!>"},
        {"cam.set_shadow_distance(float('-inf'))", "<error: exceptions.ValueError: dis is invalid!>"},
        {"cam.set_shadow_distance(50)", "True"},
        {"cam.world_to_screen(math3d.vector(0, 0, -10))", "(-99999, -99999)"},
        {"cam.world_to_screen(1)", "<error: exceptions.TypeError: a math3d.vector is required!>"},
        // Far off the screen, or nowhere: held to what an int can say.
        {"cam.world_to_screen(math3d.vector(1e30, 0, 1))[0]", "2147483520"},
        {"cam.world_to_screen(math3d.vector(float('nan'), 0, 1))[0]", "-99999"},
        {"len(cam.screen_to_world(320, 240))", "2"},
        {"cam.is_inside(math3d.vector(0, 0, 100))", "True"},
        {"cam.is_inside(math3d.vector(0, 0, -100))", "False"},
        {"cam.is_inside(0)", "<error: exceptions.TypeError: arg supposed to be math3d.vector>"},
    });
    // Drops the camera but leaves its script handle, on which the rows below call.
    ASSERT_TRUE(Run("cam.destroy()\n"));
    // The check for a destroyed camera comes before the arguments are looked at: a z_range of 5
    // and rotate_x without arguments give this error and not a TypeError. transform_matrix, which
    // told the script to use another property while the camera lived, now reports the destroyed
    // camera too.
    ExpectShown(
        {{"cam.fov", "<error: exceptions.RuntimeError: Invalid camera which has been destroy!>"},
         {"setattr(cam, 'z_range', 5)", "<error: exceptions.RuntimeError: Invalid camera which has been destroy!>"},
         {"cam.rotate_x()", "<error: exceptions.RuntimeError: Invalid camera which has been destroy!>"},
         {"cam.transform_matrix", "<error: exceptions.RuntimeError: Invalid camera which has been destroy!>"},
         {"str(cam)", "<error: exceptions.RuntimeError: Invalid camera which has been destroyed!>"}});
}

TEST_F(WorldViewScriptTest, LightsTakeColoursAndSwitchesAsTheScriptsWriteThem) {
    // `spot` is made with no scene and `lamp` by the scene, which is why the light count below is
    // 1 and not 2.
    ASSERT_TRUE(
        Run("spot = world.light(world.LIGHT_TYPE_SPOT, None)\nlamp = scene.create_light(world.LIGHT_TYPE_POINT)\n"));
    // A colour word holds red, green and blue in its lower three bytes, from high to low:
    // 0x00102030 reads back as (16, 32, 48), and the top byte of 0xFF808080 does not show. A
    // refused write leaves the last good colour. The two switches read True only after True
    // itself, not after 1. The shadow range (100, 50) is kept while shadows are off, although the
    // call answers False, and appears once enable_shadow is on.
    ExpectShown({
        {"world.light(1.5, None)", "<error: exceptions.TypeError: invalid light type or light file!>"},
        {"spot.type", "2"},
        {"str(spot)", "'light'"},
        {"scene.get_light_count()", "1"},
        {"scene.get_light(lamp.name) is lamp", "True"},
        {"scene.get_light('nothing')", "None"},
        {"setattr(lamp, 'diffuse', 0xFF808080)", "None"},
        {"lamp.diffuse", "(128, 128, 128)"},
        {"setattr(lamp, 'diffuse', (255, 0, 0))", "None"},
        {"lamp.diffuse", "(255, 0, 0)"},
        {"setattr(lamp, 'diffuse', (1, 2))", "<error: exceptions.ValueError: tuple size must be 3!>"},
        {"setattr(lamp, 'diffuse', 'red')", "<error: exceptions.TypeError: a dword or tuple is required!>"},
        // A colour word is an unsigned 32-bit value, whether an int or a long brings it.
        {"setattr(lamp, 'ambient', 0xFFFFFFFF)", "None"},
        {"lamp.ambient", "(255, 255, 255)"},
        {"setattr(lamp, 'ambient', 0x00102030L)", "None"},
        {"lamp.ambient", "(16, 32, 48)"},
        {"setattr(lamp, 'ambient', 2 ** 32)", "<error: exceptions.OverflowError: long int too large to convert>"},
        {"setattr(lamp, 'ambient', 2 ** 70)", "<error: exceptions.OverflowError: long int too large to convert>"},
        {"setattr(lamp, 'ambient', -1)",
         "<error: exceptions.OverflowError: can't convert negative value to unsigned long>"},
        {"lamp.ambient", "(16, 32, 48)"},
        {"setattr(lamp, 'specular', (255, 255, 255))", "None"},
        {"lamp.specular",
         "<error: exceptions.AttributeError: attribute 'specular' of 'world.light' objects is not readable>"},
        {"setattr(lamp, 'light_channel', 0xFFFFFFFF)", "None"},
        {"lamp.light_channel", "4294967295L"},
        {"setattr(lamp, 'light_channel', 2 ** 32)", "<error: exceptions.OverflowError: long int too large to convert>"},
        {"setattr(lamp, 'light_channel', 1.0)", "<error: exceptions.TypeError: an integer is required>"},
        {"lamp.light_channel", "4294967295L"},
        {"delattr(lamp, 'diffuse')", "<error: exceptions.AttributeError: can't delete attribute>"},
        {"setattr(lamp, 'enable', 1)", "None"},
        {"lamp.enable", "False"},
        {"setattr(lamp, 'enable', True)", "None"},
        {"lamp.enable", "True"},
        {"setattr(lamp, 'enable_lit', False)", "None"},
        {"lamp.enable_lit", "False"},
        {"setattr(lamp, 'enable_lit', 1)", "None"},
        {"lamp.enable_lit", "False"},
        {"setattr(lamp, 'enable_lit', True)", "None"},
        {"lamp.enable_lit", "True"},
        {"lamp.get_shadow_caster_info(1)",
         "<error: exceptions.TypeError: function takes exactly 0 arguments (1 given)>"},
        {"lamp.index", "0"},
        {"setattr(lamp, 'direction', math3d.vector(0, 0, 0))",
         "<error: exceptions.TypeError: direction must be a non-zero vector!>"},
        {"setattr(lamp, 'direction', (0, 0, 1))", "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"setattr(lamp, 'custom_attr', (1, 2))", "<error: exceptions.ValueError: tuple size must be 3!>"},
        {"setattr(lamp, 'custom_attr', 'x')", "<error: exceptions.ValueError: input tuple or vector!>"},
        {"setattr(lamp, 'custom_attr', (0.5, 1, 2))", "None"},
        {"lamp.custom_attr", "(0.5, 1.0, 2.0)"},
        {"setattr(lamp, 'attenuation', (1, 2))",
         "<error: exceptions.TypeError: function takes exactly 3 arguments (2 given)>"},
        {"setattr(lamp, 'color', 5)", "None"},
        // Without a shadow map the range is kept but the answers say it does nothing yet.
        {"lamp.set_shadow_caster_info(100, 50, True)", "False"},
        {"lamp.get_shadow_caster_info()", "(None, None)"},
        {"setattr(lamp, 'enable_shadow', True)", "None"},
        {"lamp.enable_shadow", "True"},
        {"lamp.get_shadow_caster_info()", "(100.0, 50.0)"},
        {"lamp.set_shadow_caster_info(10, 5, False)", "True"},
        {"lamp.get_shadow_caster_info()", "(10.0, 5.0)"},
    });
    // Comes from the read that answered (None, None): the script gets no exception, only this
    // entry in the log.
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] GetShadowCasterInfo of light not enable shadowmap"));
    // Reading `index` still works and gives 0, with this warning as its only sign.
    EXPECT_TRUE(log.Has(common::kLogLevelWarning, "[WARNING] We don't support light index anymore!"));
    ASSERT_TRUE(Run("lamp.destroy()\n"));
    // As with cameras, the destroyed check precedes the argument checks, so 'red' no longer gives
    // a TypeError. A light's str still answers after destroy, where a camera's raises.
    ExpectShown({{"lamp.range", "<error: exceptions.RuntimeError: Invalid light which has been destroyed!>"},
                 {"setattr(lamp, 'diffuse', 'red')",
                  "<error: exceptions.RuntimeError: Invalid light which has been destroyed!>"},
                 {"lamp.set_priority()", "<error: exceptions.RuntimeError: Invalid light which has been destroyed!>"},
                 {"str(lamp)", "'light'"}});
}

TEST_F(WorldViewScriptTest, HideModelsWantsAVector) {
    // The argument's type is checked first and raises. With a proper vector the call returns None
    // even though it fails, because the scene from SetUp has no active camera; that failure can be
    // seen only in the log.
    ExpectShown({{"scene.hide_models(1)", "<error: exceptions.TypeError: Invalid type for paramter dest!>"},
                 {"scene.hide_models(math3d.vector(0, 0, 10))", "None"}});
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Scene::HideModes() failed, active camera not found!"));
}

}  // namespace
}  // namespace zubo::world
