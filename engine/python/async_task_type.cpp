#include "engine/python/async_task_type.h"

#include <Python.h>

#include <new>

#include "engine/python/i_script_task.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/shared_string.h"

namespace zubo::python {
namespace {

constexpr int32_t kFinished = 0;
constexpr int32_t kNotStarted = 0xFFFF;
constexpr long kStateUnload = 0;
constexpr long kStateLoading = 1;
constexpr long kStateLoaded = 2;
constexpr long kStateFailed = 3;

struct AsyncTaskWrapper {
    PyObject_HEAD IScriptTask* task;
    common::SharedString name;
};

AsyncTaskWrapper* WrapperOf(PyObject* self) { return reinterpret_cast<AsyncTaskWrapper*>(self); }

PyObject* Destroyed() {
    PyErr_SetString(PyExc_RuntimeError, "Invalid async_task, which has been destroyed!");
    return nullptr;
}

PyObject* RefuseConstruction(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "async_task only created by engine");
    return nullptr;
}

void Deallocate(PyObject* self) {
    WrapperOf(self)->name.~SharedString();
    Py_TYPE(self)->tp_free(self);
}

PyObject* Name(PyObject* self) { return PyString_FromString(WrapperOf(self)->name.c_str()); }

PyObject* GetState(PyObject* self, void*) {
    IScriptTask* task = WrapperOf(self)->task;
    if (task == nullptr) {
        return Destroyed();
    }
    const int32_t status = task->GetProgress();
    if (task->IsCancelled() || status == kFinished) {
        return PyInt_FromLong(kStateLoaded);
    }
    if (status == kNotStarted) {
        return PyInt_FromLong(kStateUnload);
    }
    return PyInt_FromLong(status < 0 ? kStateFailed : kStateLoading);
}

PyObject* GetValid(PyObject* self, void*) {
    IScriptTask* task = WrapperOf(self)->task;
    return PyBool_FromLong(task != nullptr && !task->IsCancelled());
}

PyObject* CancelTask(PyObject* self, PyObject*) {
    IScriptTask* task = WrapperOf(self)->task;
    if (task == nullptr) {
        return Destroyed();
    }
    task->SetCancelled();
    Py_RETURN_NONE;
}

PyMethodDef g_methods[] = {
    {"cancel", CancelTask, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_members[] = {
    {const_cast<char*>("state"), GetState, nullptr, nullptr, nullptr},
    {const_cast<char*>("valid"), GetValid, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject g_asyncTaskType;

}  // namespace

PyTypeObject* AsyncTaskType() {
    if (g_asyncTaskType.tp_name == nullptr) {
        InitTypeObject(g_asyncTaskType, "game3d.async_task", sizeof(AsyncTaskWrapper));
        g_asyncTaskType.tp_doc = "An asynchronous command produced by calling engine functions.";
        g_asyncTaskType.tp_new = RefuseConstruction;
        g_asyncTaskType.tp_dealloc = Deallocate;
        g_asyncTaskType.tp_repr = Name;
        g_asyncTaskType.tp_str = Name;
        g_asyncTaskType.tp_methods = g_methods;
        g_asyncTaskType.tp_getset = g_members;
    }
    return &g_asyncTaskType;
}

bool IsAsyncTask(PyObject* object) { return object != nullptr && PyObject_TypeCheck(object, AsyncTaskType()); }

PyObject* NewAsyncTask(IScriptTask* task) {
    PyTypeObject* type = AsyncTaskType();
    if (PyType_Ready(type) < 0) {
        return nullptr;
    }
    auto* wrapper = PyObject_New(AsyncTaskWrapper, type);
    if (wrapper == nullptr) {
        return nullptr;
    }
    wrapper->task = task;
    new (&wrapper->name) common::SharedString();
    return reinterpret_cast<PyObject*>(wrapper);
}

void SetAsyncTaskName(PyObject* wrapper, const common::SharedString& name) {
    if (IsAsyncTask(wrapper)) {
        WrapperOf(wrapper)->name = name;
    }
}

void DetachAsyncTask(PyObject* wrapper) {
    if (IsAsyncTask(wrapper)) {
        WrapperOf(wrapper)->task = nullptr;
    }
}

}  // namespace zubo::python
