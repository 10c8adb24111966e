// The script type "AnimationTreeLoader".
#include <Python.h>

#include <string>

#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/animation_tree_loader.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_animation_node.h"

namespace zubo::world {
namespace {

// The self argument is ignored: whichever script object the call comes through, it reaches the one
// loader of the process.
AnimationTreeLoader& LoaderOf(PyObject*) { return AnimationTreeLoader::Instance(); }

// Returns the top node when async is 0, otherwise the load id, or None when nothing was queued.
// Animator and path are required; the other arguments keep the defaults set here when the script
// omits them.
PyObject* LoadTreeMethod(PyObject* self, PyObject* args) {
    PyObject* animatorObject = nullptr;
    const char* path = nullptr;
    unsigned char async = 0;
    PyObject* callback = Py_None;
    PyObject* callbackArg = Py_None;
    PyObject* parseCallback = Py_None;
    Animator* animator = nullptr;
    if (PyArg_ParseTuple(args, "Os|bOOO", &animatorObject, &path, &async, &callback, &callbackArg, &parseCallback)) {
        animator = dynamic_cast<Animator*>(TreeObjectOf(animatorObject, AnimatorType()));
    }
    if (animator == nullptr) {
        // Replaces the error PyArg_ParseTuple may have set, so a bad argument list and an object
        // that is no animator raise the same TypeError.
        PyErr_SetString(PyExc_TypeError, "py_LoadTree: Argument parsing error.");
        return nullptr;
    }
    AnimationTreeLoader& loader = LoaderOf(self);
    // The parse callback belongs to the shared loader, not to this call: leaving the argument out
    // clears the one set by an earlier LoadTree.
    if (parseCallback == Py_None) {
        loader.SetParseCallback(nullptr);
    } else if (PyCallable_Check(parseCallback)) {
        loader.SetParseCallback(parseCallback);
    } else {
        PyErr_SetString(PyExc_TypeError, "py_LoadTree: Argument custom parse callback is not a python callback.");
        return nullptr;
    }
    if (async == 0) {
        IAnimationNode* top = loader.BuildTree(*animator, path);
        if (top == nullptr) {
            PyErr_SetString(PyExc_TypeError, "py_LoadTree: No such file.");
            return nullptr;
        }
        PyObject* node = top->GetScriptObject();
        // The script receives its own reference; the animator's references to the node are
        // separate.
        Py_INCREF(node);
        return node;
    }
    // Without a completion callback nothing is queued and the path is not even looked at.
    if (callback == Py_None) {
        Py_RETURN_NONE;
    }
    const uint32_t id = loader.StartLoad(*animator, path, callback, callbackArg);
    if (id == 0) {
        Py_RETURN_NONE;
    }
    return PyInt_FromSize_t(id);
}

PyObject* CancelLoadTaskMethod(PyObject* self, PyObject* args) {
    unsigned int id = 0;
    if (!PyArg_ParseTuple(args, "I", &id)) {
        return nullptr;
    }
    // An id that is not pending is ignored, so cancelling the same load twice does nothing the
    // second time.
    LoaderOf(self).CancelLoadTask(id);
    Py_RETURN_NONE;
}

PyObject* EnableCacheMethod(PyObject* self, PyObject* args) {
    PyObject* flag = nullptr;
    if (!PyArg_ParseTuple(args, "O", &flag)) {
        return nullptr;
    }
    const int enabled = PyObject_IsTrue(flag);
    // A negative result means the object's truth test raised; returning null passes that exception
    // on.
    if (enabled < 0) {
        return nullptr;
    }
    LoaderOf(self).EnableCache(enabled != 0);
    Py_RETURN_NONE;
}

PyObject* ClearCacheMethod(PyObject* self, PyObject*) {
    LoaderOf(self).ClearCache();
    Py_RETURN_NONE;
}

// The row of nulls marks the end of the table for Python.
PyMethodDef g_loaderMethods[] = {
    {"LoadTree", LoadTreeMethod, METH_VARARGS, nullptr},
    {"CancelLoadTask", CancelLoadTaskMethod, METH_VARARGS, nullptr},
    {"EnableCache", EnableCacheMethod, METH_VARARGS, nullptr},
    {"ClearCache", ClearCacheMethod, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_loaderType;

}  // namespace

PyTypeObject* AnimationTreeLoaderType() {
    return MakeTreeType(g_loaderType, "AnimationTreeLoader", sizeof(AnimationTreeLoader), nullptr, g_loaderMethods, {});
}

}  // namespace zubo::world
