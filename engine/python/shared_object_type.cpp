/*
 * Wraps a reference-counted asynchronous resource in a script object that scripts can print, poll
 * for state and progress, and cancel, but can't construct. NewSharedObject is the way in from C++:
 * it takes over the caller's reference, which the wrapper holds until DeallocateSharedObject
 * releases it. The type object is filled once by SharedObjectType and readied in NewSharedObject.
 * GetSharedObjectResource leads back to the resource without adding a reference.
 */
#include "engine/python/shared_object_type.h"

#include <Python.h>

#include "engine/game/async_data.h"
#include "engine/python/async_data_load.h"
#include "engine/python/type_object_init.h"

namespace zubo::python {
namespace {

struct SharedObjectWrapper {
    // The reference owned by the wrapper. It may be null, so the methods below test it before use.
    PyObject_HEAD common::AsyncData* resource;
};

common::AsyncData* ResourceOf(PyObject* self) { return reinterpret_cast<SharedObjectWrapper*>(self)->resource; }

PyObject* RefuseSharedObjectConstruction(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "game3d.shared_object can't be instancing alone!");
    return nullptr;
}

void DeallocateSharedObject(PyObject* self) {
    if (common::AsyncData* resource = ResourceOf(self)) {
        resource->Release();
    }
    Py_TYPE(self)->tp_free(self);
}

PyObject* SharedObjectName(PyObject* self) {
    // Serves both repr and str; a wrapper without a resource reads as an empty text.
    common::AsyncData* resource = ResourceOf(self);
    return PyString_FromString(resource != nullptr ? resource->GetName().c_str() : "");
}

PyObject* GetSharedObjectState(PyObject* self, void*) {
    common::AsyncData* resource = ResourceOf(self);
    return PyInt_FromLong(resource != nullptr ? resource->GetState() : 0);
}

PyObject* GetProgress(PyObject* self, void*) {
    common::AsyncData* resource = ResourceOf(self);
    return PyInt_FromLong(resource != nullptr ? resource->GetProgress() : 0);
}

PyObject* CancelLoad(PyObject* self, PyObject*) {
    if (common::AsyncData* resource = ResourceOf(self)) {
        common::Cancel(*resource);
    }
    Py_RETURN_NONE;
}

PyMethodDef g_sharedObjectMethods[] = {
    {"cancel", CancelLoad, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_sharedObjectMembers[] = {
    {const_cast<char*>("state"), GetSharedObjectState, nullptr, nullptr, nullptr},
    {const_cast<char*>("progress"), GetProgress, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject g_sharedObjectType;

}  // namespace

PyTypeObject* SharedObjectType() {
    // The static type object starts zeroed, so a null name means it isn't filled yet. The test
    // must stay: InitTypeObject clears the whole object, and a second run would wipe a type
    // already in use.
    if (g_sharedObjectType.tp_name == nullptr) {
        InitTypeObject(g_sharedObjectType, "game3d.shared_object", sizeof(SharedObjectWrapper));
        g_sharedObjectType.tp_doc =
            "A shared resource that loads asynchronously, made by the world module's create "
            "functions.";
        g_sharedObjectType.tp_new = RefuseSharedObjectConstruction;
        g_sharedObjectType.tp_dealloc = DeallocateSharedObject;
        g_sharedObjectType.tp_repr = SharedObjectName;
        g_sharedObjectType.tp_str = SharedObjectName;
        g_sharedObjectType.tp_methods = g_sharedObjectMethods;
        g_sharedObjectType.tp_getset = g_sharedObjectMembers;
    }
    return &g_sharedObjectType;
}

bool IsSharedObject(PyObject* object) { return object != nullptr && PyObject_TypeCheck(object, SharedObjectType()); }

PyObject* NewSharedObject(common::AsyncData* resource) {
    PyTypeObject* type = SharedObjectType();
    // Python returns at once for a type that is already ready, so asking on each creation costs
    // little.
    if (PyType_Ready(type) < 0) {
        if (resource != nullptr) {
            resource->Release();
        }
        return nullptr;
    }
    auto* wrapper = PyObject_New(SharedObjectWrapper, type);
    if (wrapper == nullptr) {
        if (resource != nullptr) {
            resource->Release();
        }
        return nullptr;
    }
    // PyObject_New sets only the object header. The field must be written before the wrapper can
    // be dropped, because deallocation reads it.
    wrapper->resource = resource;
    return reinterpret_cast<PyObject*>(wrapper);
}

common::AsyncData* GetSharedObjectResource(PyObject* object) {
    return IsSharedObject(object) ? ResourceOf(object) : nullptr;
}

}  // namespace zubo::python
