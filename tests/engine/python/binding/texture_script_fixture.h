#pragma once

#include <Python.h>
#include <gtest/gtest.h>

#include "engine/python/binding/script_texture.h"
#include "engine/python/binding/script_texture_group.h"
#include "tests/engine/python/binding/recording_textures.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {

// The texture types in a scratch "render" module over the recording renderer.
class TextureScriptFixture : public ::testing::Test {
protected:
    TextureScriptFixture() {
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
        EXPECT_TRUE(harness.Start());
        PyGILState_STATE lock = PyGILState_Ensure();
        PyObject* module = Py_InitModule3("render", nullptr, "scratch render module");
        EXPECT_TRUE(AddTextureType(module));
        EXPECT_TRUE(AddTextureGroupType(module));
        PyGILState_Release(lock);
        EXPECT_TRUE(Exec("import render"));
    }
    ~TextureScriptFixture() override { harness.Shutdown(); }

    // Hands an object to the scripts as a global name, taking over the reference given.
    void Publish(const char* name, PyObject* made) {
        PyGILState_STATE lock = PyGILState_Ensure();
        ASSERT_NE(made, nullptr);
        PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name, made);
        Py_DECREF(made);
        PyGILState_Release(lock);
    }
    // A texture for the scripts as "t", through the C-level function; journal lines from here on.
    RecordingScriptTexture& ScriptTexture(const char* name = "tex") {
        RecordingScriptTexture& texture = renderer.NewTexture(name);
        Publish("t", NewScriptTexture(&texture));
        texture.Release();
        renderer.journal.clear();
        return texture;
    }

    TextureRecordingRenderer renderer;
    HostHarness harness;
};

}  // namespace zubo::python::testing
