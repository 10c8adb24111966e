// The module `collision` and its types in the embedded interpreter, with the world module for models and
// scenes; the unittest modules of scripts/ hold most checks, this file what only the engine side sees.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/module_values.h"
#include "engine/collision/interface/i_col_object.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/collision/python/collision_python_bridge.h"
#include "engine/collision/python/collision_script_module.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/bind/engine_instance.h"
#include "engine/python/binding/math3d_module.h"
#include "engine/python_world/py_world_module.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/world/queue_game.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/res_folder_files.h"

namespace zubo::collision {
namespace {

using python::testing::Eval;
using python::testing::Exec;
using python::testing::RunUnittestModule;

zubo::testing::RecordingLog* g_log = nullptr;

// How many logged lines hold the text.
PyObject* CountLogged(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    long count = 0;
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
    auto* world = static_cast<SceneCol*>(python::bind::AsEngineInstance(space)->native);
    return PyBool_FromLong(world != nullptr && world->Save(path, append != 0) ? 1 : 0);
}

PyObject* SceneCount(PyObject*, PyObject*) { return PyInt_FromLong(ColSystem::Instance().GetSceneCount()); }

PyMethodDef g_testFunctions[] = {
    {"logged", CountLogged, METH_VARARGS, nullptr},
    {"logged_lines", LoggedLines, METH_VARARGS, nullptr},
    {"default_margin", DefaultMargin, METH_NOARGS, nullptr},
    {"defaults", Defaults, METH_NOARGS, nullptr},
    {"scene_count", SceneCount, METH_NOARGS, nullptr},
    {"save", SaveWorld, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

class CollisionScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        world::GetWorldServices().game = &game;
        world::GetWorldServices().collision = &ColSystem::Instance();
        SetEngineInterface(EngineInterface::kCollision, static_cast<ICollision*>(&ColSystem::Instance()));
        SetEngineInterface(EngineInterface::kCollisionPython,
                           static_cast<ICollisionPython*>(&CollisionPythonBridge::Instance()));
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(world::InitWorldModule());
        ASSERT_TRUE(InitCollisionScriptModule());
        g_log = &files.log;
        PyObject* module = Py_InitModule("_collision_test", g_testFunctions);
        PyModule_AddStringConstant(module, "res_root", ZUBO_COLLISION_SCRIPT_RES);
        ASSERT_TRUE(Exec("import sys\nif '" ZUBO_COLLISION_SCRIPTS "' not in sys.path:\n"
                         "    sys.path.append('" ZUBO_COLLISION_SCRIPTS "')\n"));
    }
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
        system.DestroyAllScenes();
        system.SetDefaultGroupAndFilter(0, 0, 0);
        system.SetVisibleModelGroupAndFilter(0, 0);
        system.SetInvisibleModelGroupAndFilter(0, 0);
        system.SetWriteMaskAndGroup(false);
        system.EnableCollisionGroup(false);
        system.SetDefaultMargin(margin);
        SetColourToRemove(0);
        SetEngineInterface(EngineInterface::kCollisionPython, nullptr);
        SetEngineInterface(EngineInterface::kCollision, nullptr);
        world::GetWorldServices().game = nullptr;
        world::GetWorldServices().collision = nullptr;
        g_log = nullptr;
    }

    const world::testing::KeptWorldState kept;
    const float margin = ColSystem::Instance().GetDefaultMargin();
    world::testing::QueueGame game;
    zubo::testing::ResFolderFiles files{ZUBO_COLLISION_SCRIPT_RES};
    world::testing::RenderStandIn renderer;
};

TEST_F(CollisionScriptTest, ModuleFunctionsAndConstants) { EXPECT_TRUE(RunUnittestModule("test_collision_module")); }

TEST_F(CollisionScriptTest, CollisionObjects) { EXPECT_TRUE(RunUnittestModule("test_col_object")); }

TEST_F(CollisionScriptTest, SceneWorlds) { EXPECT_TRUE(RunUnittestModule("test_scene_col")); }

TEST_F(CollisionScriptTest, CollisionFiles) { EXPECT_TRUE(RunUnittestModule("test_collision_files")); }

// The bridge: a scene world wrapped once, unwrapping only col_objects, and a released wrapper forgetting
// the world without destroying it.
TEST_F(CollisionScriptTest, TheBridgeWrapsUnwrapsAndReleases) {
    ColSystem& system = ColSystem::Instance();
    ISceneCol* world = system.CreateSceneCol();
    ICollisionPython& bridge = CollisionPythonBridge::Instance();
    PyObject* wrapper = bridge.WrapSceneCol(world);
    ASSERT_NE(wrapper, nullptr);
    PyObject* again = bridge.WrapSceneCol(world);
    EXPECT_EQ(again, wrapper);
    Py_DECREF(again);
    PyObject* none = bridge.WrapSceneCol(nullptr);
    EXPECT_EQ(none, Py_None);
    Py_DECREF(none);
    EXPECT_EQ(bridge.UnwrapColObject(wrapper), nullptr);
    bridge.ReleaseSceneCol(Py_None);
    bridge.ReleaseSceneCol(wrapper);
    const int32_t scenes = system.GetSceneCount();
    Py_DECREF(wrapper);
    EXPECT_EQ(system.GetSceneCount(), scenes) << "the wrapper never destroys a world it forgot";
    world->Destroy();

    ASSERT_TRUE(
        Exec("import collision, math3d\nball = collision.col_object(collision.SPHERE, math3d.vector(1, 0, 0))\n"));
    PyObject* ball = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "ball");
    IColObject* object = bridge.UnwrapColObject(ball);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetType(), 0);
}

// The world's scene hands out its collision world; once the scene is gone its wrapper raises.
TEST_F(CollisionScriptTest, TheScenesCollisionWorldGoesWithTheScene) {
    ASSERT_TRUE(Exec("import world, collision\nscene = world.scene()\nsc = scene.scene_col\n"));
    EXPECT_EQ(Eval("type(sc).__name__"), "'scene_col'");
    EXPECT_EQ(Eval("scene.scene_col is sc"), "True");
    EXPECT_EQ(Eval("__import__('_collision_test').scene_count()"), "1");
    ASSERT_TRUE(Exec("scene.destroy()\n"));
    EXPECT_EQ(Eval("__import__('_collision_test').scene_count()"), "0");
    ASSERT_TRUE(
        Exec("try:\n    sc.update()\n    raised = None\nexcept RuntimeError as error:\n    raised = str(error)\n"));
    EXPECT_EQ(Eval("raised"), "'Invalid collision scene which has been destroyed!'");
    // A handle dropped while its world lives hands the wrapper back first.
    ASSERT_TRUE(Exec("import gc\nother = world.scene()\nkept = other.scene_col\ndel other\ngc.collect()\n"));
    ASSERT_TRUE(
        Exec("try:\n    kept.update()\n    raised = None\nexcept RuntimeError as error:\n    raised = str(error)\n"));
    EXPECT_EQ(Eval("raised"), "'Invalid collision scene which has been destroyed!'");
}

}  // namespace
}  // namespace zubo::collision
