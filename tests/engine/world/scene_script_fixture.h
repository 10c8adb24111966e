/*
 * Starts the embedded interpreter, has a script create a scene and looks up the engine scene
 * behind it, so a derived test can drive the scene from Python and check it in C++.
 */
#pragma once

#include <Python.h>
#include <gtest/gtest.h>

#include "engine/python/binding/math3d_module.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_registry.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/render_stand_in.h"

namespace zubo::world::testing {

// The interpreter with world and math3d imported and a script scene `scene`, whose engine scene the
// test reaches as `scene`.
class ScriptSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        ASSERT_TRUE(python::testing::Exec("import world, math3d\nscene = world.scene()\n"));
        // A borrowed reference, so it is not released here; the script's own variable keeps the
        // object alive until TearDown deletes it.
        PyObject* handle = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "scene");
        ASSERT_NE(handle, nullptr);
        scene = SceneOfScript(handle);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // The script lets go of its scene before the registry is cleared.
        ASSERT_TRUE(python::testing::Exec("del scene\n"));
        SceneRegistry::Instance().Clear();
    }

    RenderStandIn renderer;
    Scene* scene = nullptr;
};

}  // namespace zubo::world::testing
