#include "engine/python/bind/value_instance.h"

#include "engine/python/type_object_init.h"

namespace zubo::python::bind {

bool AddValueTypeOfSize(PyObject* module, PyTypeObject& type, const ValueTypeSpec& spec, size_t basicSize) {
    if ((type.tp_flags & Py_TPFLAGS_READY) != 0) {
        return AddTypeToModule(module, spec.name, &type);
    }
    InitTypeObject(type, spec.qualifiedName, basicSize);
    type.tp_flags |= Py_TPFLAGS_BASETYPE;
    type.tp_doc = spec.doc;
    type.tp_methods = spec.methods;
    type.tp_getset = spec.properties;
    type.tp_repr = spec.repr;
    type.tp_str = spec.repr;
    type.tp_init = spec.init;
    type.tp_new = PyType_GenericNew;
    return AddTypeToModule(module, spec.name, &type);
}

}  // namespace zubo::python::bind
