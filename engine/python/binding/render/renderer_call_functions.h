#pragma once

// Script functions that parse one argument (or none), hand it to one renderer operation and answer
// None or True, as most of the module's switches do. Include after <Python.h>.

#include <cstdint>

#include "engine/python/binding/render/render_services.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python::render_module {

enum class Answer { kNone, kTrue };

inline PyObject* AnswerOf(Answer answer) {
    if (answer == Answer::kTrue) {
        Py_RETURN_TRUE;
    }
    Py_RETURN_NONE;
}

// Format "b": a small int used as a flag.
template <void (render::IRenderer::*Operation)(bool), Answer Result = Answer::kNone>
PyObject* PassFlag(PyObject*, PyObject* args) {
    unsigned char flag = 0;
    if (!PyArg_ParseTuple(args, "b", &flag)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    (renderer->*Operation)(flag != 0);
    return AnswerOf(Result);
}

// Format "i".
template <void (render::IRenderer::*Operation)(int32_t), Answer Result = Answer::kNone>
PyObject* PassInt(PyObject*, PyObject* args) {
    int value = 0;
    if (!PyArg_ParseTuple(args, "i", &value)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    (renderer->*Operation)(value);
    return AnswerOf(Result);
}

// Format "I".
template <void (render::IRenderer::*Operation)(uint32_t)>
PyObject* PassUnsigned(PyObject*, PyObject* args) {
    unsigned int value = 0;
    if (!PyArg_ParseTuple(args, "I", &value)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    (renderer->*Operation)(value);
    Py_RETURN_NONE;
}

// Format "s".
template <void (render::IRenderer::*Operation)(const char*)>
PyObject* PassString(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    (renderer->*Operation)(text);
    Py_RETURN_NONE;
}

// No arguments.
template <void (render::IRenderer::*Operation)(), Answer Result = Answer::kNone>
PyObject* PassNothing(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    (renderer->*Operation)();
    return AnswerOf(Result);
}

// No arguments; the renderer's answer as a bool.
template <bool (render::IRenderer::*Operation)()>
PyObject* AnswerBool(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return PyBool_FromLong((renderer->*Operation)());
}

// No arguments; the renderer's answer as a float.
template <float (render::IRenderer::*Operation)()>
PyObject* AnswerFloat(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return PyFloat_FromDouble((renderer->*Operation)());
}

}  // namespace zubo::python::render_module
