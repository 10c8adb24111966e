/*
 * Gives scripts an object that collects texture-processing stages with their parameters and a
 * target, then runs them in the renderer. Creating the object asks the renderer for a shader,
 * which the object owns until it is destroyed or initialised again. The methods first fetch that
 * shader, then convert the Python arguments, and only then pass them on, so a conversion error
 * leaves the shader untouched. Running either finishes before returning or starts a task, whose
 * callback is delivered by an event posted to the game link.
 */
#include "engine/python/binding/script_texture_shader.h"

#include <Python.h>

#include <limits>

#include "engine/game/async_data.h"
#include "engine/game/async_event.h"
#include "engine/math3d/matrix4.h"
#include "engine/python/binding/script_matrix.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/game_link.h"
#include "engine/python/py_callback.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/type_object_init.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture_shader.h"

namespace zubo::python {
namespace {

using Rect = render::ITextureShader::Rect;

// The groups of values below lie in separate bits, apart from 65535: sources are multiples of 16,
// colour blends of 256 and alpha blends of 4096. One of each can be added without overlap: 16 +
// 256 + 4096 = 4368, or 0x1110. A new value must stay inside its group's bits.
struct ShaderConstant {
    const char* name;
    long value;
};

// Ready-made operations, then source operations, colour blends and alpha blends.
constexpr ShaderConstant kShaderConstants[] = {
    {"TSOP_NONE", 0},          {"TSOP_COPY", 1},           {"TSOP_COPY_RGB", 2},        {"TSOP_LERP_TEX", 3},
    {"TSOP_ADD_COLOR", 4},     {"TSOP_MUL_COLOR_LERP", 5}, {"TSOP_CHANGE_HSL_LERP", 6}, {"TSOP_MUL_MATRIX_LERP", 7},
    {"TSOP_CUSTOM", 65535},    {"TSOP_ZERO", 0},           {"TSOP_TEXTURE", 16},        {"TSOP_COLOR", 32},
    {"TSOP_MUL_COLOR", 48},    {"TSOP_CHANGE_HSL", 64},    {"TSOP_MUL_MATRIX", 80},     {"TSBLEND_RGB_NONE", 0},
    {"TSBLEND_RGB_COPY", 256}, {"TSBLEND_RGB_LERP", 512},  {"TSBLEND_RGB_ADD", 768},    {"TSBLEND_RGB_MUL", 1024},
    {"TSBLEND_A_NONE", 0},     {"TSBLEND_A_COPY", 4096},   {"TSBLEND_A_MUL", 8192},     {"TSBLEND_A_MAX", 12288},
};

// The pointer is null between tp_new, which zeroes the memory, and a successful tp_init. The
// object owns the shader and gives it back through the renderer, not with delete.
struct TextureShaderObject {
    PyObject_HEAD render::ITextureShader* shader;
};

render::IRenderer* ShaderRenderer() {
    return static_cast<render::IRenderer*>(GetScriptInterface(ScriptInterface::kRenderer));
}

render::ITextureShader* TextureShaderOf(PyObject* self) { return reinterpret_cast<TextureShaderObject*>(self)->shader; }

// Taking the pointer by reference lets the null assignment reach the object, so a second call does
// nothing. When the renderer is no longer available, the pointer is just forgotten.
void ReleaseTextureShaderOf(PyObject* self) {
    render::ITextureShader*& shader = reinterpret_cast<TextureShaderObject*>(self)->shader;
    if (shader != nullptr) {
        if (render::IRenderer* renderer = ShaderRenderer()) {
            renderer->ReleaseTextureShader(shader);
        }
        shader = nullptr;
    }
}

int InitTextureShader(PyObject* self, PyObject* args, PyObject*) {
    if (!PyArg_ParseTuple(args, "")) {
        return -1;
    }
    render::IRenderer* renderer = ShaderRenderer();
    render::ITextureShader* made = renderer != nullptr ? renderer->CreateTextureShader() : nullptr;
    if (made == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "render.texture_shader cannot be created!");
        return -1;
    }
    // Python may run __init__ again on the same object. The old shader is released only once the
    // new one exists, so a failed second call leaves the object as it was.
    ReleaseTextureShaderOf(self);
    reinterpret_cast<TextureShaderObject*>(self)->shader = made;
    return 0;
}

void DeallocateTextureShader(PyObject* self) {
    // Has to come before tp_free, because the pointer lives in the memory being freed.
    ReleaseTextureShaderOf(self);
    Py_TYPE(self)->tp_free(self);
}

PyObject* TextureShaderName(PyObject*) { return PyString_FromString("texture_shader"); }

// Guards the methods against an object that was never initialised, for instance one made with
// __new__ alone. A null return always has the exception set, so callers can return null at once.
render::ITextureShader* RequireTextureShader(PyObject* self) {
    render::ITextureShader* shader = TextureShaderOf(self);
    if (shader == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "render.texture_shader holds no shader!");
    }
    return shader;
}

// Items 0 to 3 of a tuple as ints. A shorter tuple or another object is refused, a conversion
// error passed on, and an edge beyond 32 bits refused rather than wrapped into another rectangle.
bool ReadShaderRect(PyObject* value, Rect& rect) {
    // This must come first, since PyTuple_GET_ITEM checks neither type nor bounds. A list is
    // refused, while items beyond the fourth are ignored.
    if (!PyTuple_Check(value) || PyTuple_GET_SIZE(value) < 4) {
        PyErr_SetString(PyExc_TypeError, "a rect tuple of 4 ints is required!");
        return false;
    }
    // Fixes the order of the tuple: item 0 is left, 1 top, 2 right and 3 bottom.
    int32_t* edges[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    for (Py_ssize_t i = 0; i < 4; ++i) {
        const long edge = PyInt_AsLong(PyTuple_GET_ITEM(value, i));
        // -1 is both a valid edge and the conversion's error mark, so only a pending exception
        // tells them apart: (-1, 0, 8, 8) is accepted.
        if (edge == -1 && PyErr_Occurred()) {
            return false;
        }
        // Matters where long has 64 bits: 2147483648 is refused there instead of turning into
        // -2147483648.
        if (edge < std::numeric_limits<int32_t>::min() || edge > std::numeric_limits<int32_t>::max()) {
            PyErr_SetString(PyExc_OverflowError, "a rect edge does not fit 32 bits!");
            return false;
        }
        *edges[i] = static_cast<int32_t>(edge);
    }
    return true;
}

// Items of a tuple as floats; false with the conversion's error.
template <size_t N>
bool ReadShaderFloats(PyObject* tuple, float (&out)[N]) {
    // The caller must have checked that the tuple holds at least N items, as the access below is
    // unchecked. N comes from the array passed in. After a failure the array may be partly filled.
    for (size_t i = 0; i < N; ++i) {
        const double value = PyFloat_AsDouble(PyTuple_GET_ITEM(tuple, static_cast<Py_ssize_t>(i)));
        if (value == -1.0 && PyErr_Occurred()) {
            return false;
        }
        out[i] = static_cast<float>(value);
    }
    return true;
}

PyObject* AddShaderStage(PyObject* self, PyObject* args) {
    unsigned int operation = 0;
    PyObject* rectValue = nullptr;
    if (!PyArg_ParseTuple(args, "IO", &operation, &rectValue)) {
        return nullptr;
    }
    render::ITextureShader* shader = RequireTextureShader(self);
    Rect rect;
    // The shader is tested first, so a missing one keeps its own error, and the rectangle is used
    // only after it has been read completely.
    if (shader == nullptr || !ReadShaderRect(rectValue, rect)) {
        return nullptr;
    }
    // The shader's refusal is reported as a TypeError about the rectangle.
    if (!shader->AddStage(operation, rect)) {
        PyErr_SetString(PyExc_TypeError, "rect outside texture dimension");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* ClearShaderStages(PyObject* self, PyObject*) {
    render::ITextureShader* shader = RequireTextureShader(self);
    if (shader == nullptr) {
        return nullptr;
    }
    shader->ClearStages();
    Py_RETURN_NONE;
}

PyObject* SetShaderTarget(PyObject* self, PyObject* args) {
    PyObject* target = nullptr;
    if (!PyArg_ParseTuple(args, "O", &target)) {
        return nullptr;
    }
    render::ITextureShader* shader = RequireTextureShader(self);
    if (shader == nullptr) {
        return nullptr;
    }
    // An argument that is not a texture raises nothing and leaves the current target in place.
    if (render_texture_Check(target)) {
        shader->SetTarget(GetScriptTexture(target));
    }
    Py_RETURN_NONE;
}

// The value's kind picks the parameter; a plain int is no colour (only a long is).
bool SetShaderParamByKind(render::ITextureShader& shader, uint32_t stage, uint32_t param, PyObject* value,
                          PyObject* sourceRect) {
    if (render_texture_Check(value)) {
        Rect rect;
        // Something other than a tuple, such as None, counts as no source rectangle, and the
        // shader then gets a null pointer. For values that are not textures the rectangle is not
        // looked at.
        const bool withRect = sourceRect != nullptr && PyTuple_Check(sourceRect);
        if (withRect && !ReadShaderRect(sourceRect, rect)) {
            return false;
        }
        shader.SetTextureParam(stage, param, GetScriptTexture(value), withRect ? &rect : nullptr);
    } else if (PyLong_Check(value)) {
        // The mask variant does not raise on large or negative numbers; with the cast, the low 32
        // bits remain: -1L gives 0xFFFFFFFF.
        const unsigned long argb = PyLong_AsUnsignedLongMask(value);
        if (PyErr_Occurred()) {
            return false;
        }
        shader.SetColorParam(stage, param, static_cast<uint32_t>(argb));
    } else if (PyTuple_Check(value) && PyTuple_GET_SIZE(value) == 4) {
        // The tuple's length decides its meaning: four items are a colour, three are hue,
        // saturation and lightness. Any other length ends in the TypeError below.
        float color[4];
        if (!ReadShaderFloats(value, color)) {
            return false;
        }
        shader.SetColor4Param(stage, param, color[0], color[1], color[2], color[3]);
    } else if (PyTuple_Check(value) && PyTuple_GET_SIZE(value) == 3) {
        float hsl[3];
        if (!ReadShaderFloats(value, hsl)) {
            return false;
        }
        shader.SetHslParam(stage, param, hsl[0], hsl[1], hsl[2]);
    } else if (PyFloat_Check(value)) {
        shader.SetFloatParam(stage, param, static_cast<float>(PyFloat_AS_DOUBLE(value)));
    } else if (math3d_matrix_Check(value)) {
        shader.SetMatrixParam(stage, param, ScriptMatrixValue(value));
    } else {
        PyErr_SetString(PyExc_TypeError, "Param type error!");
        return false;
    }
    return true;
}

PyObject* SetShaderParam(PyObject* self, PyObject* args) {
    unsigned int stage = 0;
    unsigned int param = 0;
    PyObject* value = nullptr;
    PyObject* sourceRect = nullptr;
    if (!PyArg_ParseTuple(args, "IIO|O", &stage, &param, &value, &sourceRect)) {
        return nullptr;
    }
    render::ITextureShader* shader = RequireTextureShader(self);
    if (shader == nullptr || !SetShaderParamByKind(*shader, stage, param, value, sourceRect)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* ShadeStages(PyObject* self, PyObject* args) {
    // None stands for no callback in both modes.
    PyObject* callback = Py_None;
    unsigned char threading = 0;
    if (!PyArg_ParseTuple(args, "|Ob", &callback, &threading)) {
        return nullptr;
    }
    render::ITextureShader* shader = RequireTextureShader(self);
    if (shader == nullptr) {
        return nullptr;
    }
    if (threading == 0) {
        // The stages have run when this returns, so the callback can be called directly, without
        // an event.
        shader->Shade(false, nullptr);
        if (callback != Py_None) {
            PyCallback(callback, nullptr, nullptr).Call();
        }
        Py_RETURN_NONE;
    }
    common::AsyncData* task = nullptr;
    shader->Shade(true, &task);
    // No task was handed back, so there is nothing to start or wait for, and the callback is not
    // called.
    if (task == nullptr) {
        Py_RETURN_NONE;
    }
    IGameLink* game = GetGameLink();
    // Decides who releases the task: the event when one is posted, otherwise this function.
    const bool posted = callback != Py_None && game != nullptr;
    if (posted) {
        // The event keeps the task's reference until it has run the callback.
        game->PostEvent(new common::AsyncEvent<PyCallback>(task, PyCallback(callback, nullptr, nullptr), true));
    }
    // Started only after the event is posted, so the event already holds the task when the work
    // begins.
    task->Start();
    if (!posted) {
        // Comes after Start, because this may be the last reference held on this side.
        task->Release();
    }
    Py_RETURN_NONE;
}

PyMethodDef g_shaderMethods[] = {
    {"add_stage", AddShaderStage, METH_VARARGS, nullptr},   {"clear_stage", ClearShaderStages, METH_NOARGS, nullptr},
    {"set_target", SetShaderTarget, METH_VARARGS, nullptr}, {"set_param", SetShaderParam, METH_VARARGS, nullptr},
    {"shade", ShadeStages, METH_VARARGS, nullptr},          {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_textureShaderType;

}  // namespace

// The static type starts zeroed, so a null tp_name marks the first call; later calls return the
// same object. The slots must be filled before the type is readied, since that is when Python
// builds the type's dictionary from the method table.
PyTypeObject* ScriptTextureShaderType() {
    if (g_textureShaderType.tp_name == nullptr) {
        InitTypeObject(g_textureShaderType, "render.texture_shader", sizeof(TextureShaderObject));
        g_textureShaderType.tp_new = PyType_GenericNew;
        g_textureShaderType.tp_init = InitTextureShader;
        g_textureShaderType.tp_dealloc = DeallocateTextureShader;
        g_textureShaderType.tp_repr = TextureShaderName;
        g_textureShaderType.tp_methods = g_shaderMethods;
    }
    return &g_textureShaderType;
}

bool AddTextureShaderType(PyObject* module) {
    if (module == nullptr || !AddTypeToModule(module, "texture_shader", ScriptTextureShaderType())) {
        return false;
    }
    // The constants go into the module beside the type, not into the type itself.
    for (const ShaderConstant& constant : kShaderConstants) {
        PyModule_AddIntConstant(module, constant.name, constant.value);
    }
    return true;
}

}  // namespace zubo::python
