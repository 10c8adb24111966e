#include "engine/pymirel/module_types.h"

#include <cstring>

#include "engine/pymirel/pymirel_types.h"

namespace zubo::pymirel {

const CcTypeMethods* FindTypeMethods(std::initializer_list<std::span<const CcTypeMethods>> families, const char* name) {
    for (auto family : families) {
        for (const CcTypeMethods& methods : family) {
            if (std::strcmp(methods.type, name) == 0) {
                return &methods;
            }
        }
    }
    return nullptr;
}

void AddModuleType(PyObject* module, PyTypeObject& type, python::bind::UiTypeSpec spec, const std::string& runTimeName,
                   const CcTypeMethods* methods) {
    if (methods != nullptr && (type.tp_flags & Py_TPFLAGS_READY) == 0) {
        spec.methods = BuildMethodTable(methods->rows);
    }
    DeclareType(runTimeName, &type);
    python::bind::pymirel_add_type(module, type, spec, runTimeName.c_str());
}

void FinishModule(PyObject* module, std::span<const python::bind::IntConstant> constants, PyObject* parent,
                  const char* name) {
    for (const python::bind::IntConstant& constant : constants) {
        PyModule_AddIntConstant(module, constant.name, constant.value);
    }
    if (parent != nullptr) {
        Py_INCREF(module);
        PyModule_AddObject(parent, name, module);
    }
}

}  // namespace zubo::pymirel
