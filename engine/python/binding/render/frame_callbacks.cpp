// The five frame-callback setters: the renderer keeps each callable, the module its one reference.
#include <Python.h>

#include <cstddef>

#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python::render_module {
namespace {

using render::IRenderer;
using render::ScriptCallable;

// One callback kind as a getter and a setter on the renderer, plus the TypeError text for a value
// that can't be called. The member pointers let one function body serve each kind.
struct FrameCallbackSlot {
    ScriptCallable* (IRenderer::*get)();
    void (IRenderer::*set)(ScriptCallable*);
    const char* refusal;
};

// The position is the template argument used in kFrameCallbackFunctions: SetFrameCallback<2> is
// set_end_of_frame, so the third entry must stay the end-of-frame pair. Reordering one table
// without the other wires a script name to the wrong callback.
constexpr FrameCallbackSlot kSlots[] = {
    {&IRenderer::GetLogicCallback, &IRenderer::SetLogicCallback, "render.set_logic a callable object is required"},
    {&IRenderer::GetPostLogicCallback, &IRenderer::SetPostLogicCallback,
     "render.set_post_logic a callable object is required"},
    {&IRenderer::GetEndOfFrameCallback, &IRenderer::SetEndOfFrameCallback,
     "render.set_end_of_frame a callable object is required"},
    {&IRenderer::GetRenderCallback, &IRenderer::SetRenderCallback, "render.set_render a callable object is required"},
    {&IRenderer::GetPostWorldRenderCallback, &IRenderer::SetPostWorldRenderCallback,
     "render.set_post_world_render a callable object is required"},
};

// The slot is given its new content before the old callable is let go: dropping it may run script
// code that sets the slot again.
template <size_t Slot>
PyObject* SetFrameCallback(PyObject*, PyObject* args) {
    PyObject* given = nullptr;
    if (!PyArg_ParseTuple(args, "O", &given)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    const FrameCallbackSlot& slot = kSlots[Slot];
    auto* held = static_cast<PyObject*>((renderer->*slot.get)());
    // Setting the callable already held changes nothing, so its count stays at the one reference
    // the module owns.
    if (given == held) {
        Py_RETURN_NONE;
    }
    if (given == Py_None) {
        (renderer->*slot.set)(nullptr);
    } else if (PyCallable_Check(given)) {
        // The new reference is taken before the renderer gets the pointer, as args only lends it
        // for the length of the call.
        Py_INCREF(given);
        (renderer->*slot.set)(given);
    } else {
        // A refusal leaves the slot and the old callable's reference as they were.
        PyErr_SetString(PyExc_TypeError, slot.refusal);
        return nullptr;
    }
    // Gives back the reference taken when held was set; held is null when the slot was empty,
    // hence the X form.
    Py_XDECREF(held);
    Py_RETURN_NONE;
}

PyMethodDef kFrameCallbackFunctions[] = {
    {"set_logic", SetFrameCallback<0>, METH_VARARGS, nullptr},
    {"set_post_logic", SetFrameCallback<1>, METH_VARARGS, nullptr},
    {"set_end_of_frame", SetFrameCallback<2>, METH_VARARGS, nullptr},
    {"set_render", SetFrameCallback<3>, METH_VARARGS, nullptr},
    {"set_post_world_render", SetFrameCallback<4>, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* FrameCallbackFunctions() { return kFrameCallbackFunctions; }

}  // namespace zubo::python::render_module
