#include <Python.h>

#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/python/binding/script_font.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python::render_module {
namespace {

// The fonts' character encoding as the renderer is told it.
constexpr int32_t kFontEncoding = 2;
constexpr int kDefaultWeight = 256;

PyObject* CreateScriptFont(PyObject*, PyObject* args) {
    const char* fontName = nullptr;
    const char* faceName = nullptr;
    float size = 0.0f;
    unsigned char antiAliased = 0;
    int weight = kDefaultWeight;
    if (!PyArg_ParseTuple(args, "ssf|bi", &fontName, &faceName, &size, &antiAliased, &weight)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return NewScriptFont(renderer->CreateFont(fontName, faceName, size, antiAliased != 0, kFontEncoding, weight));
}

PyObject* CreateScriptFontByFileName(PyObject*, PyObject* args) {
    const char* fontName = nullptr;
    const char* fileName = nullptr;
    float size = 0.0f;
    unsigned char antiAliased = 0;
    const char* faceName = "";
    if (!PyArg_ParseTuple(args, "ssf|bs", &fontName, &fileName, &size, &antiAliased, &faceName)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return NewScriptFont(
        renderer->CreateFontFromFile(fontName, fileName, size, antiAliased != 0, kFontEncoding, faceName));
}

PyObject* ReleaseFontOfScript(PyObject*, PyObject* font) {
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    if (!ReleaseScriptFont(*renderer, font)) {
        PyErr_SetString(PyExc_ValueError, "a render.font is required!");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyMethodDef g_fontFunctions[] = {
    {"create_font", CreateScriptFont, METH_VARARGS, nullptr},
    {"create_font_by_filename", CreateScriptFontByFileName, METH_VARARGS, nullptr},
    {"release_font", ReleaseFontOfScript, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* FontFunctions() { return g_fontFunctions; }

}  // namespace zubo::python::render_module
