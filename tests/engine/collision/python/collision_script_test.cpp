// The module `collision` and its types in the embedded interpreter, with the world module for models and
// scenes; the unittest modules of scripts/ hold most checks, this file what only the engine side sees.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <tuple>

#include "engine/collision/bullet/bullet_vehicle.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/module_values.h"
#include "engine/collision/interface/i_col_object.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/collision/python/collision_python_bridge.h"
#include "engine/collision/python/collision_script_module.h"
#include "engine/collision/python/vehicle_script.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/bind/engine_instance.h"
#include "engine/python/binding/math3d_module.h"
#include "engine/world/anim/foot_ik.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/service/world.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/world/queue_game.h"
#include "tests/engine/world/render_stand_in.h"
#include "model_bone_expectations.inc"
#include "tests/support/command_output.h"
#include "tests/support/res_folder_files.h"

namespace zubo::collision {
namespace {

using python::testing::Eval;
using python::testing::Exec;
using python::testing::RunUnittestModule;

// The functions of the test module are plain C callbacks with no way to the fixture, so SetUp
// points this at the fixture's log and TearDown clears it. They read it unchecked, so a script may
// call them only while a fixture is set up.
zubo::testing::RecordingLog* g_log = nullptr;

// How many logged lines hold the text.
PyObject* CountLogged(PyObject*, PyObject* args) {
    const char* text = nullptr;
    // A failed parse has already set the Python exception, so returning null is enough to raise it
    // in the script.
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    long count = 0;
    // Counts lines, not occurrences: a line that holds the text twice adds one, and an empty text
    // matches every line.
    for (const std::string& line : g_log->Texts())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return PyInt_FromLong(count);
}

// The logged lines that hold the text.
PyObject* LoggedLines(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    PyObject* found = PyList_New(0);
    for (const std::string& line : g_log->Texts()) {
        if (line.find(text) == std::string::npos)
            continue;
        PyObject* item = PyString_FromString(line.c_str());
        // The append takes a reference of its own, so the one from the string's creation is
        // dropped on the next line; without that each found line would leak.
        PyList_Append(found, item);
        Py_DECREF(item);
    }
    return found;
}

PyObject* DefaultMargin(PyObject*, PyObject*) { return PyFloat_FromDouble(ColSystem::Instance().GetDefaultMargin()); }

// (group, filter, colour) of new objects, (group, filter) of visible and of invisible models, the colour to
// remove, and the two switches.
PyObject* Defaults(PyObject*, PyObject*) {
    const ColSystem& system = ColSystem::Instance();
    // The outer brackets make one tuple of six items. The colours go through k as unsigned, so a
    // set top bit does not turn them negative, and O takes its own reference to the shared True
    // and False.
    return Py_BuildValue("((iik)(ii)(ii)kOO)", system.GetDefaultGroup(), system.GetDefaultFilter(),
                         static_cast<unsigned long>(system.GetDefaultTriangleColour()), system.GetVisibleModelGroup(),
                         system.GetVisibleModelFilter(), system.GetInvisibleModelGroup(),
                         system.GetInvisibleModelFilter(), static_cast<unsigned long>(GetColourToRemove()),
                         system.GetWriteMaskAndGroup() ? Py_True : Py_False,
                         system.IsCollisionGroupEnabled() ? Py_True : Py_False);
}

// save(space, path, append): the world's Save, which scripts do not reach.
PyObject* SaveWorld(PyObject*, PyObject* args) {
    PyObject* space = nullptr;
    const char* path = nullptr;
    int append = 0;
    if (!PyArg_ParseTuple(args, "Osi", &space, &path, &append))
        return nullptr;
    // The cast checks nothing, so the script has to pass a scene_col. A wrapper whose native
    // pointer is null gives False instead of an exception.
    auto* world = static_cast<SceneCol*>(python::bind::AsEngineInstance(space)->native);
    return PyBool_FromLong(world != nullptr && world->Save(path, append != 0) ? 1 : 0);
}

PyObject* SceneCount(PyObject*, PyObject*) { return PyInt_FromLong(ColSystem::Instance().GetSceneCount()); }

// step(seconds): the collision system's frame, stepping every world by that time and post-stepping it.
PyObject* Step(PyObject*, PyObject* args) {
    float seconds = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &seconds))
        return nullptr;
    ColSystem::Instance().Update(seconds);
    // This call adds no time, so the two together advance the worlds by the seconds asked for, not
    // by twice as much.
    ColSystem::Instance().Update(0.0f);
    Py_RETURN_NONE;
}

// Gives null only with a Python exception set, either by the parse or by the TypeError below, so a
// caller can return null straight away.
BulletVehicle* VehicleArgument(PyObject* args) {
    PyObject* script = nullptr;
    if (!PyArg_ParseTuple(args, "O", &script))
        return nullptr;
    BulletVehicle* vehicle = VehicleOfScript(script);
    if (vehicle == nullptr)
        PyErr_SetString(PyExc_TypeError, "a live collision.vehicle is needed");
    return vehicle;
}

// vehicle_wheels(v): (steering, suspension stiffness, roll influence, maximum suspension force, front, in
// contact, suspension length) of each wheel of the library's vehicle.
PyObject* VehicleWheels(PyObject*, PyObject* args) {
    BulletVehicle* vehicle = VehicleArgument(args);
    if (vehicle == nullptr)
        return nullptr;
    PyObject* wheels = PyList_New(0);
    for (int i = 0; i < vehicle->GetNumWheels(); ++i) {
        const btWheelInfo& wheel = vehicle->GetRaycastVehicle()->getWheelInfo(i);
        // The steering value is asked of the engine's vehicle, the other six come from Bullet's
        // wheel record. The casts match the d in the format, which reads a double from the
        // variable arguments.
        PyObject* item = Py_BuildValue("(ddddOOd)", double(vehicle->GetSteeringValue(i)),
                                       double(wheel.m_suspensionStiffness), double(wheel.m_rollInfluence),
                                       double(wheel.m_maxSuspensionForce), wheel.m_bIsFrontWheel ? Py_True : Py_False,
                                       wheel.m_raycastInfo.m_isInContact ? Py_True : Py_False,
                                       double(wheel.m_raycastInfo.m_suspensionLength));
        PyList_Append(wheels, item);
        Py_DECREF(item);
    }
    return wheels;
}

// enable_vehicle(v, on): the model's physics switching its listener.
PyObject* EnableVehicle(PyObject*, PyObject* args) {
    PyObject* script = nullptr;
    int on = 0;
    if (!PyArg_ParseTuple(args, "Oi", &script, &on))
        return nullptr;
    BulletVehicle* vehicle = VehicleOfScript(script);
    if (vehicle == nullptr)
        return nullptr;
    vehicle->SetEnabled(on != 0);
    // Reads the state back from the vehicle rather than echoing the argument, so the script sees
    // what the switch really did.
    return PyBool_FromLong(vehicle->IsEnabled() ? 1 : 0);
}

// vehicle_impulses(v, kmh): the (downward, drag) impulses the update gives at that speed.
PyObject* VehicleImpulses(PyObject*, PyObject* args) {
    PyObject* script = nullptr;
    float speed = 0.0f;
    if (!PyArg_ParseTuple(args, "Of", &script, &speed))
        return nullptr;
    BulletVehicle* vehicle = VehicleOfScript(script);
    if (vehicle == nullptr)
        return nullptr;
    // The speed is an argument, so a script can check the impulses at any speed without first
    // driving the vehicle up to it.
    return Py_BuildValue("(dd)", double(vehicle->VerticalImpulseAt(speed)), double(vehicle->DragImpulseAt(speed)));
}

PyObject* VehicleText(PyObject*, PyObject* args) {
    BulletVehicle* vehicle = VehicleArgument(args);
    // The Python string copies the characters, so it does not depend on how long the C++ text
    // lives.
    return vehicle != nullptr ? PyString_FromString(vehicle->GetDebugText().c_str()) : nullptr;
}

// Python keeps pointers into this table for the function objects it makes, so it has static
// lifetime. The row of nulls marks its end.
PyMethodDef g_testFunctions[] = {
    {"vehicle_wheels", VehicleWheels, METH_VARARGS, nullptr},
    {"enable_vehicle", EnableVehicle, METH_VARARGS, nullptr},
    {"vehicle_impulses", VehicleImpulses, METH_VARARGS, nullptr},
    {"vehicle_text", VehicleText, METH_VARARGS, nullptr},
    {"step", Step, METH_VARARGS, nullptr},
    {"logged", CountLogged, METH_VARARGS, nullptr},
    {"logged_lines", LoggedLines, METH_VARARGS, nullptr},
    {"default_margin", DefaultMargin, METH_NOARGS, nullptr},
    {"defaults", Defaults, METH_NOARGS, nullptr},
    {"scene_count", SceneCount, METH_NOARGS, nullptr},
    {"save", SaveWorld, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The interpreter and the engine's singletons outlive a single test, while the members are built
// anew for each. SetUp registers the members and singletons with the engine and the interpreter,
// and TearDown takes back what a test changed, so that the next one starts from the same state.
class CollisionScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        world::GetWorldServices().game = &game;
        world::GetWorldServices().collision = &ColSystem::Instance();
        // The casts choose the interface base explicitly, because a pointer to a base need not
        // equal the pointer to the whole object.
        SetEngineInterface(EngineInterface::kCollision, static_cast<ICollision*>(&ColSystem::Instance()));
        SetEngineInterface(EngineInterface::kCollisionPython,
                           static_cast<ICollisionPython*>(&CollisionPythonBridge::Instance()));
        // Only the first test of the process starts the interpreter. Later ones find it running
        // with its modules and the globals of __main__ still there, which is why TearDown empties
        // those globals.
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(world::InitWorldModule());
        // A failed assertion in SetUp skips the test's body, but TearDown still runs.
        ASSERT_TRUE(InitCollisionScriptModule());
        g_log = &files.log;
        // The module comes back as a borrowed reference, so it is not released here. A repeated
        // call in the next test finds the module of that name again and fills it anew.
        PyObject* module = Py_InitModule("_collision_test", g_testFunctions);
        PyModule_AddStringConstant(module, "res_root", ZUBO_COLLISION_SCRIPT_RES);
        // SetUp runs before every test, so the check keeps the folder from being appended to the
        // path once per test.
        ASSERT_TRUE(Exec("import sys\nif '" ZUBO_COLLISION_SCRIPTS "' not in sys.path:\n"
                         "    sys.path.append('" ZUBO_COLLISION_SCRIPTS "')\n"));
    }
    // Goes from the users to what they use: script globals, scenes, models, mesh data, collision
    // worlds, and last the registered interfaces. The script walks a copied list of the names
    // because it deletes from the dictionary on the way, and the collection frees objects that
    // hold each other in cycles.
    void TearDown() override {
        // What a test left in the script's globals goes before the worlds do.
        ASSERT_TRUE(
            Exec("for name in list(globals().keys()):\n"
                 "    if not name.startswith('__'):\n"
                 "        del globals()[name]\n"
                 "del name\nimport gc\ngc.collect()\n"));
        world::SceneRegistry::Instance().Clear();
        world::ModelFactory::Instance().Clear();
        world::MeshDataMgr::Instance().ClearAll();
        ColSystem& system = ColSystem::Instance();
        // Also takes the worlds that a test made directly in the collision system, which belong to
        // no scene in the registry.
        system.DestroyAllScenes();
        system.SetDefaultGroupAndFilter(0, 0, 0);
        system.SetVisibleModelGroupAndFilter(0, 0);
        system.SetInvisibleModelGroupAndFilter(0, 0);
        system.SetWriteMaskAndGroup(false);
        system.EnableCollisionGroup(false);
        // The other settings go back to zero or off, but the margin goes back to the value read
        // when the fixture was built.
        system.SetDefaultMargin(margin);
        SetColourToRemove(0);
        SetEngineInterface(EngineInterface::kCollisionPython, nullptr);
        SetEngineInterface(EngineInterface::kCollision, nullptr);
        world::GetWorldServices().game = nullptr;
        world::GetWorldServices().collision = nullptr;
        g_log = nullptr;
    }

    // Members are built in this order and destroyed in reverse, so this one exists before the
    // others and goes after them.
    const world::testing::KeptWorldState kept;
    // Initialised with the fixture, before SetUp and the test's body, so it holds the margin from
    // before any change the test makes.
    const float margin = ColSystem::Instance().GetDefaultMargin();
    world::testing::QueueGame game;
    // Owns the log behind g_log. It is destroyed after TearDown, by which time that pointer is
    // already null.
    zubo::testing::ResFolderFiles files{ZUBO_COLLISION_SCRIPT_RES};
    world::testing::RenderStandIn renderer;
};

// One test here stands for a whole Python module. SetUp and TearDown run around the module, not
// around its single Python tests, so a default that one of those changes stays for the next unless
// the script puts it back.
TEST_F(CollisionScriptTest, ModuleFunctionsAndConstants) { EXPECT_TRUE(RunUnittestModule("test_collision_module")); }

TEST_F(CollisionScriptTest, CollisionObjects) { EXPECT_TRUE(RunUnittestModule("test_col_object")); }

TEST_F(CollisionScriptTest, SceneWorlds) { EXPECT_TRUE(RunUnittestModule("test_scene_col")); }

TEST_F(CollisionScriptTest, CollisionFiles) { EXPECT_TRUE(RunUnittestModule("test_collision_files")); }

TEST_F(CollisionScriptTest, Characters) { EXPECT_TRUE(RunUnittestModule("test_character")); }

TEST_F(CollisionScriptTest, Vehicles) { EXPECT_TRUE(RunUnittestModule("test_vehicle")); }

// The bridge: a scene world wrapped once, unwrapping only col_objects, and a released wrapper forgetting
// the world without destroying it.
TEST_F(CollisionScriptTest, TheBridgeWrapsUnwrapsAndReleases) {
    ColSystem& system = ColSystem::Instance();
    // Made without a scene around it, so nothing else owns it and the test destroys it at the end.
    ISceneCol* world = system.CreateSceneCol();
    ICollisionPython& bridge = CollisionPythonBridge::Instance();
    PyObject* wrapper = bridge.WrapSceneCol(world);
    ASSERT_NE(wrapper, nullptr);
    PyObject* again = bridge.WrapSceneCol(world);
    EXPECT_EQ(again, wrapper);
    // The second wrap gives the same object with one more reference, so each wrap is matched by
    // its own release.
    Py_DECREF(again);
    PyObject* none = bridge.WrapSceneCol(nullptr);
    EXPECT_EQ(none, Py_None);
    Py_DECREF(none);
    // The wrapper is a scene_col, not a col_object, so unwrapping it as one gives null.
    EXPECT_EQ(bridge.UnwrapColObject(wrapper), nullptr);
    // None is what a null world was wrapped as, so the release has to accept it too.
    bridge.ReleaseSceneCol(Py_None);
    bridge.ReleaseSceneCol(wrapper);
    // Taken after the release but before the last reference goes: had the wrapper's end destroyed
    // the world, the count would be one lower.
    const int32_t scenes = system.GetSceneCount();
    Py_DECREF(wrapper);
    EXPECT_EQ(system.GetSceneCount(), scenes) << "the wrapper never destroys a world it forgot";
    world->Destroy();

    ASSERT_TRUE(
        Exec("import collision, math3d\nball = collision.col_object(collision.SPHERE, math3d.vector(1, 0, 0))\n"));
    // All these references are borrowed. The global named ball keeps the object alive while the
    // test looks at it.
    PyObject* ball = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "ball");
    IColObject* object = bridge.UnwrapColObject(ball);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetType(), 0);
}

// The world's scene hands out its collision world; once the scene is gone its wrapper raises.
TEST_F(CollisionScriptTest, TheScenesCollisionWorldGoesWithTheScene) {
    ASSERT_TRUE(Exec("import world, collision\nscene = world.scene()\nsc = scene.scene_col\n"));
    // Eval gives the repr of the result, so the expected text of a string carries its own quotes.
    EXPECT_EQ(Eval("type(sc).__name__"), "'scene_col'");
    EXPECT_EQ(Eval("scene.scene_col is sc"), "True");
    // The count can be exact because TearDown leaves no world behind from earlier tests.
    EXPECT_EQ(Eval("__import__('_collision_test').scene_count()"), "1");
    ASSERT_TRUE(Exec("scene.destroy()\n"));
    EXPECT_EQ(Eval("__import__('_collision_test').scene_count()"), "0");
    // The name raised is set to None if the call goes through, so a missing exception shows as a
    // failed comparison below and not as a NameError.
    ASSERT_TRUE(
        Exec("try:\n    sc.update()\n    raised = None\nexcept RuntimeError as error:\n    raised = str(error)\n"));
    EXPECT_EQ(Eval("raised"), "'Invalid collision scene which has been destroyed!'");
    // A handle dropped while its world lives hands the wrapper back first.
    ASSERT_TRUE(Exec("import gc\nother = world.scene()\nkept = other.scene_col\ndel other\ngc.collect()\n"));
    // The name kept still holds the wrapper after its scene handle has gone, so the call reaches a
    // wrapper that must know its world is lost.
    ASSERT_TRUE(
        Exec("try:\n    kept.update()\n    raised = None\nexcept RuntimeError as error:\n    raised = str(error)\n"));
    EXPECT_EQ(Eval("raised"), "'Invalid collision scene which has been destroyed!'");
}

// A script foot IK's ground is the world's: over the slope fixture in the current scene's collision world
// the probe from 15 above a point to 15 below it finds numpy's intersection with the slope's first
// triangle (tests/fixtures/collision/ray_triangle_reference.py); without a current scene there is none.
TEST_F(CollisionScriptTest, TheFootIKFindsTheSlopeThroughTheWorld) {
    // Built before there is any scene, and used unchanged while one is set and then taken away, so
    // the ground has to be looked up at each call.
    world::FootIK foot(&world::World::Instance());
    Vector3 hit;
    EXPECT_FALSE(foot.GroundBelow(Vector3(-2.0f, 1.0f, -1.0f), hit)) << "no current scene";
    ASSERT_TRUE(
        Exec("import world, collision\nscene = world.scene()\nworld.set_active_scene(scene)\n"
             "slope = collision.col_object(collision.MESH, world.model('models/slope.gim', scene), 0xFFFF, 0xFFFF)\n"
             "scene.scene_col.add_object(slope)\n"));
    // The heights differ, so the probe's span moves with the point: at y = 1 it runs from 16 down
    // to -14, at y = 5 from 20 down to -10.
    for (const Vector3& point : {Vector3(-2.0f, 1.0f, -1.0f), Vector3(3.0f, -2.0f, -4.5f), Vector3(-4.5f, 5.0f, 4.0f),
                                 Vector3(0.25f, 0.5f, -3.75f)}) {
        char arguments[96];
        // Nine significant digits carry a float through text and back unchanged, so the reference
        // works on the same point. The leading space parts the numbers from the script's path.
        std::snprintf(arguments, sizeof(arguments), " %.9g %.9g %.9g", point.x, point.y, point.z);
        std::istringstream expected(zubo::testing::CommandOutput(ZUBO_NUMPY_PYTHON " " ZUBO_COLLISION_FIXTURE_SCRIPTS
                                                                                   "/ray_triangle_reference.py" +
                                                                 std::string(arguments)));
        float x = 0.0f, y = 0.0f, z = 0.0f;
        // A reference script that fails prints no three numbers, so the test stops here instead of
        // comparing with zeros.
        ASSERT_TRUE(expected >> x >> y >> z) << arguments;
        ASSERT_TRUE(foot.GroundBelow(point, hit)) << arguments;
        EXPECT_NEAR(hit.x, x, 1e-4f) << arguments;
        EXPECT_NEAR(hit.y, y, 1e-4f) << arguments;
        EXPECT_NEAR(hit.z, z, 1e-4f) << arguments;
    }
    EXPECT_FALSE(foot.GroundBelow(Vector3(20.0f, 0.0f, 0.0f), hit)) << "off the slope";
    ASSERT_TRUE(Exec("world.set_active_scene(None)\n"));
    // This point had ground a moment ago, so a remembered hit or scene would show here.
    EXPECT_FALSE(foot.GroundBelow(Vector3(-2.0f, 1.0f, -1.0f), hit));
}

// A box bound to the bent leg's foot stands where numpy's product of its offset and the foot's world matrix
// puts it, turned by that product without the root's scale, and follows the foot as the pose changes; bound
// to no bone it follows the node. Binding twice and unbinding twice are refused with their lines.
TEST_F(CollisionScriptTest, ABoundCollisionObjectFollowsItsBone) {
    world::RegisterSkelAnimsData();
    world::RegisterSkeletalMeshData();
    // A guard object, so the factory is taken off the shared manager even when an assertion leaves
    // the test early. It runs at the end of the body, before TearDown clears the mesh data.
    struct SkeletalFactoryReset {
        ~SkeletalFactoryReset() { world::MeshDataMgr::Instance().SetSkeletalFactory(nullptr); }
    } reset;
    ASSERT_TRUE(Exec(kModelBoneExpectations));
    // The body count named alone is taken after the boxes are made and before they are bound, so
    // later differences count only what binding adds. The third bind asks for another bone with a
    // box already bound, which is the refused case.
    ASSERT_TRUE(
        Exec("import world, collision, math3d\nscene = world.scene()\nspace = scene.scene_col\n"
             "skin = world.model('skin_bend.gim', scene)\nskin.position = math3d.vector(*NODE)\n"
             "skin.get_anim_ctrl(1).play_animation('Bend', 0.0, world.TRANSIT_TYPE_NONE)\n"
             "offset = math3d.matrix()\noffset.set_all(BOUND_OFFSET)\n"
             "def box():\n"
             "    made = collision.col_object(collision.BOX, math3d.vector(0.5, 0.5, 0.5))\n"
             "    made.bone_matrix = offset\n"
             "    return made\n"
             "foot, body = box(), box()\nalone = space.get_rigid_body_count()\n"
             "bound = (skin.bind_col_obj(foot, 'foot'), skin.bind_col_obj(body, ''), skin.bind_col_obj(foot, 'hip'))\n"
             "for i in range(3):\n    skin.update()\n"
             "def close(a, b):\n    return all(abs(x - y) < 1e-4 for x, y in zip(a, b))\n"
             "def vec(v):\n    return [v.x, v.y, v.z]\n"
             "def rows(m):\n    return [m.get(r, c) for r in range(3) for c in range(3)]\n"));
    EXPECT_EQ(Eval("bound"), "(True, True, False)");
    // The first entry of BOUND_FOOT is the position, the second the nine rotation values row by
    // row, in the order in which rows() reads them.
    EXPECT_EQ(Eval("(close(vec(foot.position), BOUND_FOOT[0]), close(rows(foot.rotation_matrix), BOUND_FOOT[1]))"),
              "(True, True)");
    EXPECT_EQ(Eval("close(vec(body.position), BOUND_NODE)"), "True");
    // Two and not three: the refused bind put no second body into the world for the foot's box.
    EXPECT_EQ(Eval("space.get_rigid_body_count() - alone"), "2") << "in the scene's world";
    EXPECT_EQ(g_log->Count("col_obj already bound to model!"), 1u);
    // The model moves a metre along x, and the boxes with it, on the game's next frame (a skinned model steps
    // once a frame).
    ++game.frames;
    ASSERT_TRUE(
        Exec("skin.position = math3d.vector(NODE[0] + 1, NODE[1], NODE[2])\nskin.world_position\n"
             "skin.update()\n"));
    EXPECT_EQ(Eval("close(vec(foot.position), [BOUND_FOOT[0][0] + 1] + BOUND_FOOT[0][1:])"), "True");
    EXPECT_EQ(Eval("close(vec(body.position), [BOUND_NODE[0] + 1] + BOUND_NODE[1:])"), "True");
    EXPECT_EQ(Eval("(skin.unbind_col_obj(foot), skin.unbind_col_obj(foot), skin.unbind_col_obj(body))"),
              "(True, False, True)");
    // Back to the count from before binding, so unbinding takes the bodies out of the world again.
    EXPECT_EQ(Eval("space.get_rigid_body_count() - alone"), "0");
    EXPECT_EQ(g_log->Count("col_obj not bound to this model!"), 1u);
    // A model is not a collision object. Eval turns the exception into text, so the refusal can be
    // compared like any other result.
    EXPECT_EQ(Eval("skin.bind_col_obj(skin, 'foot')"),
              "<error: exceptions.TypeError: a collision object is required!>");
    EXPECT_EQ(Eval("skin.unbind_col_obj(None)"), "<error: exceptions.TypeError: a collision object is required!>");
}

}  // namespace
}  // namespace zubo::collision

namespace zubo::collision {
namespace {

// With smoothing off a vehicle's chassis takes the path of the library's own vehicle over its default ray
// caster, built the same way in a world of its own and stepped by the same frames.
TEST_F(CollisionScriptTest, AVehicleDrivesAsTheLibrarysOwnVehicle) {
    ASSERT_TRUE(
        Exec("import world, collision, math3d\nV = math3d.vector\nscene = world.scene()\nspace = scene.scene_col\n"
             "floor = collision.col_object(collision.BOX, V(50, 1, 50), 0xFFFF, 1)\nfloor.position = V(0, -1, 0)\n"
             "space.add_object(floor)\nbody = world.model('models/crate.gim', scene)\nbody.position = V(0, 1.5, 0)\n"
             "car = collision.vehicle(body)\ncar.add_sub_shape(1, V(0, 0, 0), V(1, 0.2, 2))\ncar.set_mass(800)\n"
             "for x, z, front in ((1, 1.5, True), (-1, 1.5, True), (1, -1.5, False), (-1, -1.5, False)):\n"
             "    car.create_wheel(body, V(x, -0.2, z), 0.4, 0.6, front)\n"
             "car.set_coordinate(V(0, 1, 0))\n"));
    // Borrowed references again: the script's global car keeps the vehicle alive for the whole
    // test.
    BulletVehicle* ours =
        VehicleOfScript(PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "car"));
    ASSERT_NE(ours, nullptr);
    ours->SetEnabled(true);

    ColSystem& system = ColSystem::Instance();
    // A second world in the same collision system, so one Update steps both by the same time while
    // the two cars cannot touch.
    auto* plainScene = static_cast<SceneCol*>(system.CreateSceneCol());
    IColObject* plainFloor = system.CreateBox(50, 1, 50, 0);
    plainFloor->SetPosition({0, -1, 0});
    // Mask and group repeat the last two arguments of the script's floor, 0xFFFF and 1.
    plainFloor->SetMask(0xFFFF);
    plainFloor->SetGroup(1);
    plainScene->AddObject(plainFloor);
    // Gives up the creator's reference once the world has the floor, which must stay there for the
    // chassis to drive on.
    plainFloor->Release();
    btCompoundShape shape(true, 0);
    // Bullet takes half extents, so the chassis is 2 wide, 0.4 high and 4 long. The compound shape
    // keeps only a pointer to the box, so the box has to outlive it.
    btBoxShape box(btVector3(1, 0.2f, 2));
    shape.addChildShape(btTransform::getIdentity(), &box);
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(800, inertia);
    btRigidBody chassis(800, nullptr, &shape, inertia);
    // The body has no motion state, so its place is set directly. Copying the other chassis's
    // transform makes both start from the very same floats, which the exact comparison below
    // needs.
    chassis.setWorldTransform(ours->GetChassis()->getWorldTransform());
    plainScene->AddRigidBody(&chassis);
    // Keeps the chassis from falling asleep, since a sleeping body would no longer be moved by the
    // simulation.
    chassis.forceActivationState(DISABLE_DEACTIVATION);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 5.88f;
    tuning.m_suspensionCompression = 0.83f;
    tuning.m_suspensionDamping = 0.88f;
    tuning.m_maxSuspensionTravelCm = 500;
    tuning.m_frictionSlip = 10.5f;
    // Applies only until the wheels exist: addWheel copies it, and the loop below then raises it
    // to 100000 on each wheel.
    tuning.m_maxSuspensionForce = 6000;
    btDefaultVehicleRaycaster caster(&plainScene->GetDynamicsWorld());
    btRaycastVehicle plain(tuning, &chassis, &caster);
    // Axis indices for right, up and forward: x, y and z.
    plain.setCoordinateSystem(0, 1, 2);
    for (const auto& [x, z, front] : {std::tuple{1.0f, 1.5f, true}, std::tuple{-1.0f, 1.5f, true},
                                      std::tuple{1.0f, -1.5f, false}, std::tuple{-1.0f, -1.5f, false}}) {
        // The z of the script's points is negated for Bullet's space, so a front wheel at 1.5 goes
        // to -1.5. Bullet takes the suspension's rest length before the radius, so 0.6 and 0.4
        // stand the other way round than in create_wheel.
        btWheelInfo& wheel =
            plain.addWheel(btVector3(x, -0.2f, -z), btVector3(0, -1, 0), btVector3(1, 0, 0), 0.6f, 0.4f, tuning, front);
        // The tuning has no field for the roll influence, so it is set on the wheel itself. The
        // reference is used only within this turn, as adding another wheel may move the array it
        // points into.
        wheel.m_rollInfluence = 0.1f;
        wheel.m_maxSuspensionForce = 100000;
    }
    // As an action, the plain vehicle is updated by its world's own steps, with no call from the
    // test.
    plainScene->GetDynamicsWorld().addAction(&plain);
    // Wheels are numbered in the order they were added, so 2 and 3 are the rear pair.
    for (int wheel : {2, 3}) {
        ours->ApplyEngineForce(2000, wheel);
        plain.applyEngineForce(2000, wheel);
    }
    ours->SetSteeringValue(10, 0);
    // The engine's vehicle takes degrees, Bullet radians: 10 becomes about 0.1745. Only wheel 0 is
    // steered, on both cars.
    plain.setSteeringValue(10 * 0.017453292f, 0);
    // 180 frames of a sixtieth make three seconds of driving.
    for (int frame = 0; frame < 180; ++frame) {
        system.Update(1.0f / 60);
        const btTransform& a = ours->GetChassis()->getWorldTransform();
        const btTransform& b = chassis.getWorldTransform();
        for (int axis = 0; axis < 3; ++axis) {
            // Compared without tolerance: both cars run the same library code on the same floats,
            // so one differing setting or order of operations shows at the first frame where it
            // matters.
            ASSERT_EQ(a.getOrigin()[axis], b.getOrigin()[axis]) << frame << " " << axis;
            // The indices 0 to 2 are the quaternion's x, y and z; w is not compared, but a unit
            // quaternion's other three fix it up to its sign.
            ASSERT_EQ(a.getRotation()[axis], b.getRotation()[axis]) << frame << " " << axis;
        }
    }
    // Two cars that both stood still would also agree, so this makes sure there was a drive to
    // compare.
    EXPECT_GT(ours->GetSpeedKmh(), 5.0f);
    // The vehicle, the chassis and its shapes live on the stack, so the world has to let go of the
    // action and the body before it is destroyed and before they go out of scope.
    plainScene->GetDynamicsWorld().removeAction(&plain);
    plainScene->RemoveRigidBody(&chassis);
    plainScene->Destroy();
}

}  // namespace
}  // namespace zubo::collision
