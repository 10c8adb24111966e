// A pixel fixture whose scene and camera a script made: the interpreter with the module `world`, the
// script globals `scene` (a world.scene) and `cam` (its camera) in place of the fixture's own, and the
// script's globals dropped at the end.
#pragma once

#include <Python.h>
#include <gtest/gtest.h>

#include "engine/python/binding/math3d_module.h"
#include "engine/world/python/py_camera.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/scene/scene_registry.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::world {
namespace {

inline PyObject* MainGlobal(const char* name) {
    return PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name);
}

// The script global takes the new reference; false for a null object.
inline bool SetMainGlobal(const char* name, PyObject* value) {
    if (value == nullptr)
        return false;
    const bool set = PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name, value) == 0;
    Py_DECREF(value);
    return set;
}

// Base: a pixel fixture with the members `scene` (owned) and `camera`.
template <typename Base>
class ScriptScenePixels : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        this->scene.reset();
        ASSERT_TRUE(
            python::testing::Exec("import world, math3d\nscene = world.scene()\ncam = world.camera(True, scene)\n"));
        this->scene.reset(SceneOfScript(MainGlobal("scene")));
        this->camera = CameraOfScript(MainGlobal("cam"));
        ASSERT_NE(this->camera, nullptr);
    }
    void TearDown() override {
        // The script's handle owns its scene.
        (void)this->scene.release();
        if (Py_IsInitialized()) {
            EXPECT_TRUE(python::testing::Exec(
                "for name in list(globals().keys()):\n"
                "    if not name.startswith('__') and type(globals()[name]).__name__ != 'module':\n"
                "        del globals()[name]\n"
                "globals().pop('name', None)\n"));
            SceneRegistry::Instance().Clear();
        }
        Base::TearDown();
    }
};

}  // namespace
}  // namespace zubo::world
