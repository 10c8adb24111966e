#pragma once

#include "engine/python/sandbox/template_record.h"

namespace zubo::python {

// While installed, the function refuses ("Users are not supposed to invoke this function '%s'!",
// None) unless calls are allowed; then it is the saved function.
class Protector : public TemplateRecord {
public:
    using TemplateRecord::TemplateRecord;
    PyObject* Call(PyObject* args, PyObject* keywords) override;
};

// A module-level function.
class SimpleProtector final : public Protector {
public:
    SimpleProtector(PyObject* owner, const char* name) : Protector(owner, name, Target::kModuleFunction) {}
};

// A method looked up on an instance.
class InstanceFunctionProtector final : public Protector {
public:
    InstanceFunctionProtector(PyObject* owner, const char* name) : Protector(owner, name, Target::kInstanceFunction) {}
};

// An unbound method of a class; the class gets a method made of the replacement.
class ClassFunctionProtector final : public Protector {
public:
    ClassFunctionProtector(PyObject* owner, const char* name) : Protector(owner, name, Target::kClassFunction) {}
};

// A staticmethod or classmethod object in the class dictionary.
class ClassSpecialMethodProtector final : public Protector {
public:
    ClassSpecialMethodProtector(PyObject* owner, const char* name, bool classMethod)
        : Protector(owner, name, classMethod ? Target::kClassMethod : Target::kStaticMethod) {}
};

}  // namespace zubo::python
