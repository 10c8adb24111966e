#include "engine/python/bind/class_type.h"

#include <cstddef>
#include <new>

#include "engine/python/type_object_init.h"

namespace zubo::python::bind {
namespace {

PyObject* NewInstance(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self == nullptr) {
        return nullptr;
    }
    new (&reinterpret_cast<Instance*>(self)->native) std::shared_ptr<void>();
    return self;
}

int TraverseInstance(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(reinterpret_cast<Instance*>(self)->dict);
    return 0;
}

int ClearInstance(PyObject* self) {
    Py_CLEAR(reinterpret_cast<Instance*>(self)->dict);
    return 0;
}

void DeallocInstance(PyObject* self) {
    auto* instance = reinterpret_cast<Instance*>(self);
    PyObject_GC_UnTrack(self);
    if (instance->weakrefs != nullptr) {
        PyObject_ClearWeakRefs(self);
    }
    Py_CLEAR(instance->dict);
    // The native object may call back into scripts as it goes; the instance is still whole.
    instance->native.~shared_ptr();
    Py_TYPE(self)->tp_free(self);
}

}  // namespace

bool AddClassToModule(PyObject* module, PyTypeObject& type, const ClassSpec& spec) {
    if ((type.tp_flags & Py_TPFLAGS_READY) != 0) {
        return AddTypeToModule(module, spec.name, &type);
    }
    InitTypeObject(type, spec.qualifiedName, sizeof(Instance));
    type.tp_flags |= Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_GC;
    type.tp_doc = spec.doc;
    type.tp_dictoffset = offsetof(Instance, dict);
    type.tp_weaklistoffset = offsetof(Instance, weakrefs);
    type.tp_new = NewInstance;
    type.tp_init = spec.init;
    type.tp_dealloc = DeallocInstance;
    type.tp_traverse = TraverseInstance;
    type.tp_clear = ClearInstance;
    type.tp_alloc = PyType_GenericAlloc;
    type.tp_free = PyObject_GC_Del;
    type.tp_methods = spec.methods;
    type.tp_getset = spec.properties;
    type.tp_repr = spec.repr;
    type.tp_str = spec.repr;
    return AddTypeToModule(module, spec.name, &type);
}

}  // namespace zubo::python::bind
