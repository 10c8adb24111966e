#pragma once

// The embedded interpreter with the module `world`, a scene of it in the script global `scene`, the
// world suites' model fixtures as the resource folder and a game whose queue runs the posted events on
// demand; the movers read the fixture's clock.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/python/binding/math3d_module.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/world/queue_game.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world::testing {

class WorldModuleFixture : public ::testing::Test {
protected:
    struct ShownCase {
        const char* code;
        const char* shown;
    };

    void SetUp() override {
        clockMs = 0.0;
        SpaceNode::SetMoverClock(ReadClock);
        GetWorldServices().game = &game;
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        ASSERT_TRUE(Run("import gc, sys, weakref, world, math3d\nscene = world.scene()\n"));
        // next_frame(): the game's next frame; a skinned model steps once in each.
        frameGame = &game;
        static PyMethodDef nextFrame = {"next_frame", NextFrame, METH_NOARGS, "next_frame(): the game's next frame."};
        PyObject* function = PyCFunction_New(&nextFrame, nullptr);
        ASSERT_NE(function, nullptr);
        PyDict_SetItemString(Globals(), "next_frame", function);
        Py_DECREF(function);
    }
    void TearDown() override {
        ASSERT_TRUE(
            Run("for name in list(globals().keys()):\n"
                "    if not name.startswith('__') and name not in ('gc', 'sys', 'weakref', 'world', 'math3d', "
                "'name'):\n"
                "        del globals()[name]\n"
                "del name\n"));
        SceneRegistry::Instance().Clear();
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
        GetWorldServices().game = nullptr;
        SpaceNode::SetMoverClock(nullptr);
    }

    static bool Run(const std::string& code) { return python::testing::Exec(code); }
    static void ExpectShown(const std::vector<ShownCase>& cases) {
        for (const ShownCase& item : cases)
            EXPECT_EQ(python::testing::Eval(item.code), item.shown) << item.code;
    }
    static PyObject* Globals() { return PyModule_GetDict(PyImport_AddModule("__main__")); }
    static Scene* SceneNamed(const char* name) { return SceneOfScript(PyDict_GetItemString(Globals(), name)); }
    // Moves the movers' clock on.
    static void Advance(double ms) { clockMs += ms; }

    const KeptWorldState kept;
    QueueGame game;
    // Its log is the engine's while it lives.
    zubo::testing::ResFolderFiles files{ZUBO_MODEL_FIXTURES};
    RenderStandIn renderer;

private:
    static double ReadClock() { return clockMs; }
    static PyObject* NextFrame(PyObject*, PyObject*) {
        ++frameGame->frames;
        Py_RETURN_NONE;
    }
    static inline double clockMs = 0.0;
    static inline QueueGame* frameGame = nullptr;
};

}  // namespace zubo::world::testing
