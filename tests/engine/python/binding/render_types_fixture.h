#pragma once

#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/python/binding/render_resource_functions.h"
#include "engine/python/binding/script_font.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_text.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/binding/script_texture_shader.h"
#include "engine/python/binding/script_weather.h"
#include "tests/engine/python/binding/recording_render_objects.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {

// The text, font, texture shader and weather types with the font functions in a scratch "render"
// module over the recording renderer; the weather object is published as "w".
class RenderTypesFixture : public ::testing::Test {
protected:
    RenderTypesFixture() {
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
        EXPECT_TRUE(harness.Start());
        PyGILState_STATE lock = PyGILState_Ensure();
        PyObject* module = Py_InitModule3("render", const_cast<PyMethodDef*>(RenderFontFunctions()), "scratch");
        EXPECT_TRUE(AddTextureType(module));
        EXPECT_TRUE(AddMaterialType(module));
        EXPECT_TRUE(AddTextureShaderType(module));
        EXPECT_TRUE(AddTextType(module));
        EXPECT_TRUE(AddFontType(module));
        EXPECT_TRUE(AddWeatherType(module));
        PyObject* weather = NewScriptWeather(&renderer.weather);
        PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "w", weather);
        Py_XDECREF(weather);
        PyGILState_Release(lock);
        EXPECT_TRUE(Exec("import render"));
    }
    ~RenderTypesFixture() override { harness.Shutdown(); }

    // Runs a statement: "None", or the error it raised as Eval shows one.
    static std::string Run(const std::string& statement) {
        return Eval("eval(compile(\"\"\"" + statement + "\"\"\", '<test>', 'exec'))");
    }

    RenderRecordingRenderer renderer;
    HostHarness harness;
};

}  // namespace zubo::python::testing
