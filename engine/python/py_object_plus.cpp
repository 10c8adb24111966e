#include "engine/python/py_object_plus.h"

#include <Python.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/python/type_object_init.h"

namespace zubo::python {
namespace {

PyObject* RefuseObjectPlusConstruction(PyTypeObject* type, PyObject*, PyObject*) {
    PyErr_Format(PyExc_TypeError, "%s() Cannot directly construct objects of this type", type->tp_name);
    return nullptr;
}

int InitialiseNothing(PyObject*, PyObject*, PyObject*) { return 0; }

void DeallocateObjectPlus(PyObject* self) {
    if (reinterpret_cast<PyObjectPlus*>(self)->IsOwnedByType()) {
        Py_TYPE(self)->tp_free(self);
    } else {
        std::free(self);
    }
}

int CompareAddresses(PyObject* left, PyObject* right) {
    if (left == right) {
        return 0;
    }
    return reinterpret_cast<uintptr_t>(left) < reinterpret_cast<uintptr_t>(right) ? -1 : 1;
}

PyObject* RichCompare(PyObject*, PyObject*, int) {
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    Py_INCREF(Py_NotImplemented);
    return Py_NotImplemented;
}

long HashAddress(PyObject* self) { return _Py_HashPointer(self); }

int TraverseNothing(PyObject*, visitproc, void*) { return 0; }

int ClearNothing(PyObject*) { return 0; }

PyObject* Describe(PyObject* self) {
    char text[256];
    std::snprintf(text, sizeof(text), "%s at 0x%" PRIxPTR, Py_TYPE(self)->tp_name, reinterpret_cast<uintptr_t>(self));
    return PyString_FromString(text);
}

PyObject* ToString(PyObject* self, PyObject*) { return Describe(self); }

PyMethodDef g_objectPlusMethods[] = {
    {"ToString", ToString, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

void FillSharedSlots(PyTypeObject& type) {
    type.tp_new = RefuseObjectPlusConstruction;
    type.tp_init = InitialiseNothing;
    type.tp_compare = CompareAddresses;
    type.tp_richcompare = RichCompare;
    type.tp_hash = HashAddress;
    type.tp_methods = g_objectPlusMethods;
}

PyTypeObject g_objectPlusType;
PyTypeObject g_metaClassPlusType;

}  // namespace

PyObjectPlus::PyObjectPlus(PyTypeObject* type, bool deferReady) : PyTypeInit(type, false, deferReady) {}

void* PyObjectPlus::operator new(size_t size) {
    void* memory = std::malloc(size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void PyObjectPlus::operator delete(void* memory) { std::free(memory); }

PyObject* PyObjectPlus::GetScriptObject() {
    Ready();
    return PyTypeInit::GetScriptObject();
}

PyObject* PyObjectPlus::GetAttribute(PyObject* self, PyObject* name) { return PyObject_GenericGetAttr(self, name); }

int PyObjectPlus::SetAttribute(PyObject* self, PyObject* name, PyObject* value) {
    return PyObject_GenericSetAttr(self, name, value);
}

PyObject* PyObjectPlus::GetClassAttribute(PyObject* type, PyObject* name) {
    return PyType_Type.tp_getattro(type, name);
}

int PyObjectPlus::SetClassAttribute(PyObject* type, PyObject* name, PyObject* value) {
    Py_INCREF(name);
    if (PyString_Check(name)) {
        PyString_InternInPlace(&name);
    }
    const int result = PyObject_GenericSetAttr(type, name, value);
    Py_DECREF(name);
    // The interpreter caches attribute look-ups per type; a changed class must drop them.
    if (result == 0 && PyType_Check(type)) {
        PyType_Modified(reinterpret_cast<PyTypeObject*>(type));
    }
    return result;
}

PyTypeObject* PyObjectPlus::Type() {
    if (!(g_objectPlusType.tp_flags & Py_TPFLAGS_READY)) {
        InitTypeObject(g_objectPlusType, "PyObjectPlus", sizeof(PyObjectPlus));
        FillSharedSlots(g_objectPlusType);
        g_objectPlusType.tp_dealloc = DeallocateObjectPlus;
        g_objectPlusType.tp_traverse = TraverseNothing;
        g_objectPlusType.tp_clear = ClearNothing;
        g_objectPlusType.tp_repr = Describe;
        g_objectPlusType.tp_str = Describe;
        g_objectPlusType.tp_getattro = GetAttribute;
        g_objectPlusType.tp_setattro = SetAttribute;
        PyType_Ready(&g_objectPlusType);
    }
    return &g_objectPlusType;
}

// Its instances are classes, so they keep the size, deallocation and collector slots of `type`.
PyTypeObject* PyMetaClassPlusType() {
    if (!(g_metaClassPlusType.tp_flags & Py_TPFLAGS_READY)) {
        InitTypeObject(g_metaClassPlusType, "PyMetaClassPlus", 0);
        FillSharedSlots(g_metaClassPlusType);
        g_metaClassPlusType.tp_base = &PyType_Type;
        g_metaClassPlusType.tp_repr = PyType_Type.tp_repr;
        g_metaClassPlusType.tp_getattro = PyObjectPlus::GetClassAttribute;
        g_metaClassPlusType.tp_setattro = PyObjectPlus::SetClassAttribute;
        PyType_Ready(&g_metaClassPlusType);
    }
    return &g_metaClassPlusType;
}

}  // namespace zubo::python
