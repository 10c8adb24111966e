#pragma once

#include <map>

#include "engine/python/sandbox/template_record.h"

namespace zubo::python {

// A function that changes one value: while installed, its first call remembers the value the
// getter reads (a script object, or the owner's function of a given name found at install), and
// uninstalling calls the function once more with that value. Mode 1 makes it read-only
// ("Function '%s' is read-only!", None).
class SingleValueSetFunction : public TemplateRecord {
public:
    SingleValueSetFunction(PyObject* owner, const char* name, Target target, int32_t mode, PyObject* getter,
                           const char* getterName);
    ~SingleValueSetFunction() override;

    bool Prepare() override;
    bool Uninstall() override;
    PyObject* Call(PyObject* args, PyObject* keywords) override;

protected:
    // The getter object, or the owner's function named by getterName; false (error set) when missing.
    bool ResolveGetter();

    PyObject* getter;
    std::string getterName;
    int32_t mode;

private:
    PyObject* captured = nullptr;
    bool hasCaptured = false;
};

class GlobalFunctionSetter final : public SingleValueSetFunction {
public:
    GlobalFunctionSetter(PyObject* owner, const char* name, int32_t mode, PyObject* getter, const char* getterName)
        : SingleValueSetFunction(owner, name, Target::kModuleFunction, mode, getter, getterName) {}
};

class InstanceFunctionSetter final : public SingleValueSetFunction {
public:
    InstanceFunctionSetter(PyObject* owner, const char* name, int32_t mode, PyObject* getter, const char* getterName)
        : SingleValueSetFunction(owner, name, Target::kInstanceFunction, mode, getter, getterName) {}
};

class ClassSpecialMethodSetter final : public SingleValueSetFunction {
public:
    ClassSpecialMethodSetter(PyObject* owner, const char* name, bool classMethod, int32_t mode, PyObject* getter,
                             const char* getterName)
        : SingleValueSetFunction(owner, name, classMethod ? Target::kClassMethod : Target::kStaticMethod, mode, getter,
                                 getterName) {}
};

// An unbound method that changes one value per instance: the first call for an instance
// remembers the getter's value for it (or the default, None), and uninstalling calls the method
// with each instance and its value.
class ClassFunctionSetter final : public SingleValueSetFunction {
public:
    ClassFunctionSetter(PyObject* owner, const char* name, int32_t mode, PyObject* getter, const char* getterName);
    ~ClassFunctionSetter() override;

    bool Uninstall() override;
    PyObject* Call(PyObject* args, PyObject* keywords) override;

private:
    void Forget();

    PyObject* defaultValue;
    // Instance to its remembered value, both held.
    std::map<PyObject*, PyObject*> values;
};

}  // namespace zubo::python
