#include "engine/python/bind/engine_instance.h"

#include "engine/python/type_object_init.h"

namespace zubo::python::bind {

bool AddEngineType(PyObject* module, PyTypeObject& type, const EngineTypeSpec& spec) {
    if ((type.tp_flags & Py_TPFLAGS_READY) != 0) {
        return AddTypeToModule(module, spec.name, &type);
    }
    InitTypeObject(type, spec.qualifiedName, spec.basicSize);
    type.tp_flags |= spec.extraFlags | (spec.subclassable ? Py_TPFLAGS_BASETYPE : 0);
    type.tp_doc = spec.doc;
    type.tp_base = spec.base;
    type.tp_weaklistoffset = spec.weakReferences ? offsetof(EngineInstance, weakReferences) : 0;
    type.tp_methods = spec.methods;
    type.tp_getset = spec.properties;
    type.tp_repr = spec.repr;
    type.tp_str = spec.repr;
    type.tp_init = spec.init;
    type.tp_new = PyType_GenericNew;
    type.tp_dealloc = spec.dealloc;
    return AddTypeToModule(module, spec.name, &type);
}

PyObject* NewEngineInstance(PyTypeObject& type, void* native, DetachHook detach) {
    PyObject* self = type.tp_alloc(&type, 0);
    if (self != nullptr) {
        EngineInstance* instance = AsEngineInstance(self);
        instance->native = native;
        instance->detach = detach;
    }
    return self;
}

}  // namespace zubo::python::bind
