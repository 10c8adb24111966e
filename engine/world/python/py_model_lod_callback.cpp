/*
 * Turns a model's level reports into script calls. Make pairs the callable with a one-item tuple,
 * OnLodChanged refills that tuple and calls, and Release drops both references before the block
 * returns to the pool. Reports and releases each take the interpreter lock themselves, so their
 * caller need not hold it, while Make expects it held.
 */
#include "engine/world/python/py_model_lod_callback.h"

#include <Python.h>

namespace zubo::world {

PyModelLODCallback::Pool& PyModelLODCallback::GetPool() { return Pool::Instance(); }

PyModelLODCallback* PyModelLODCallback::Make(PyObject* callable) {
    // Made before the block is taken, so a failure here leaves nothing to undo.
    PyObject* arguments = PyTuple_New(1);
    if (arguments == nullptr)
        return nullptr;
    PyModelLODCallback* made = GetPool().New();
    if (made == nullptr) {
        Py_DECREF(arguments);
        PyErr_NoMemory();
        return nullptr;
    }
    Py_INCREF(Py_None);
    PyTuple_SET_ITEM(arguments, 0, Py_None);
    Py_INCREF(callable);
    made->callable = callable;
    made->arguments = arguments;
    return made;
}

void PyModelLODCallback::Release() {
    if (Py_IsInitialized() && (callable != nullptr || arguments != nullptr)) {
        const PyGILState_STATE state = PyGILState_Ensure();
        Py_CLEAR(callable);
        Py_CLEAR(arguments);
        PyGILState_Release(state);
    }
    // Comes last, since the object is gone afterwards.
    GetPool().Delete(this);
}

void PyModelLODCallback::OnLodChanged(int32_t level) {
    if (callable == nullptr || arguments == nullptr || level == lastLevel)
        return;
    // Set before the call, so a repeated level is dropped even when the call failed: reports 0, 0,
    // 1 make two calls.
    lastLevel = level;
    const PyGILState_STATE state = PyGILState_Ensure();
    // A callee that kept the tuple keeps it as it was: the next call takes a new one.
    if (Py_REFCNT(arguments) > 1) {
        PyObject* fresh = PyTuple_New(1);
        if (fresh == nullptr) {
            PyErr_Print();
            PyGILState_Release(state);
            return;
        }
        Py_INCREF(Py_None);
        PyTuple_SET_ITEM(fresh, 0, Py_None);
        Py_DECREF(arguments);
        arguments = fresh;
    }
    PyObject* item = PyInt_FromLong(level);
    if (item == nullptr) {
        PyErr_Print();
        PyGILState_Release(state);
        return;
    }
    PyObject* old = PyTuple_GET_ITEM(arguments, 0);
    // SET_ITEM takes over the new reference without dropping the old one, which is released only
    // once the slot is refilled.
    PyTuple_SET_ITEM(arguments, 0, item);
    Py_XDECREF(old);
    // The call may replace this callback (and release it): the references are held across it.
    PyObject* held = callable;
    PyObject* heldArguments = arguments;
    Py_INCREF(held);
    Py_INCREF(heldArguments);
    PyObject* result = PyObject_Call(held, heldArguments, nullptr);
    if (result == nullptr)
        PyErr_Print();
    Py_XDECREF(result);
    Py_DECREF(held);
    Py_DECREF(heldArguments);
    PyGILState_Release(state);
}

}  // namespace zubo::world
