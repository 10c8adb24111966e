#include "engine/python/sandbox/setters.h"

#include <Python.h>

namespace zubo::python {
namespace {

// Calls the setter with the value: as its whole argument tuple, or as its one argument.
bool WriteBack(PyObject* setter, PyObject* value, bool valueIsArguments) {
    if (valueIsArguments && PyTuple_Check(value)) {
        PyObject* result = PyObject_Call(setter, value, nullptr);
        if (result != nullptr) {
            Py_DECREF(result);
            return true;
        }
        PyErr_Clear();
    }
    PyObject* result = PyObject_CallFunctionObjArgs(setter, value, nullptr);
    Py_XDECREF(result);
    return result != nullptr;
}

}  // namespace

SingleValueSetFunction::SingleValueSetFunction(PyObject* owner, const char* name, Target target, int32_t mode,
                                               PyObject* getter, const char* getterName)
    : TemplateRecord(owner, name, target),
      getter(getter),
      getterName(getterName != nullptr ? getterName : ""),
      mode(mode) {
    Py_XINCREF(getter);
}

SingleValueSetFunction::~SingleValueSetFunction() {
    Py_XDECREF(getter);
    Py_XDECREF(captured);
}

bool SingleValueSetFunction::ResolveGetter() {
    if (getterName.empty()) {
        return true;
    }
    Py_CLEAR(getter);
    getter = PyObject_GetAttrString(GetOwner(), getterName.c_str());
    return getter != nullptr;
}

bool SingleValueSetFunction::Prepare() {
    Py_CLEAR(captured);
    hasCaptured = false;
    return TemplateRecord::Prepare() && ResolveGetter();
}

PyObject* SingleValueSetFunction::Call(PyObject* args, PyObject* keywords) {
    if (mode == 1) {
        return RefusedCall("Function '%s' is read-only!", GetName());
    }
    if (!hasCaptured && getter != nullptr && getter != Py_None) {
        captured = PyObject_CallObject(getter, nullptr);
        if (captured == nullptr) {
            return nullptr;
        }
        hasCaptured = true;
    }
    return PyObject_Call(saved, args, keywords);
}

bool SingleValueSetFunction::Uninstall() {
    if (!hasCaptured) {
        return true;
    }
    hasCaptured = false;
    // A setter of one value takes it as its argument; one of several takes the captured tuple whole.
    const int32_t count = SavedArgumentCount();
    const bool ok = WriteBack(saved, captured, count != 1);
    Py_CLEAR(captured);
    return ok;
}

ClassFunctionSetter::ClassFunctionSetter(PyObject* owner, const char* name, int32_t mode, PyObject* getter,
                                         const char* getterName)
    : SingleValueSetFunction(owner, name, Target::kClassFunction, mode, getter, getterName), defaultValue(Py_None) {
    Py_INCREF(defaultValue);
}

ClassFunctionSetter::~ClassFunctionSetter() {
    Forget();
    Py_DECREF(defaultValue);
}

void ClassFunctionSetter::Forget() {
    auto remembered = std::move(values);
    values.clear();
    for (auto& [instance, value] : remembered) {
        Py_DECREF(value);
        Py_DECREF(instance);
    }
}

PyObject* ClassFunctionSetter::Call(PyObject* args, PyObject* keywords) {
    PyObject* instance = PyTuple_GET_SIZE(args) > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr;
    if (instance != nullptr && values.count(instance) == 0) {
        if (mode == 1) {
            return RefusedCall("Function '%s' is read-only!", GetName());
        }
        PyObject* value = getter != nullptr && getter != Py_None
                              ? PyObject_CallFunctionObjArgs(getter, instance, nullptr)
                              : (Py_INCREF(defaultValue), defaultValue);
        if (value == nullptr) {
            return nullptr;
        }
        Py_INCREF(instance);
        values.emplace(instance, value);
    }
    return PyObject_Call(saved, args, keywords);
}

bool ClassFunctionSetter::Uninstall() {
    bool ok = true;
    for (const auto& [instance, value] : values) {
        PyObject* result = PyObject_CallFunctionObjArgs(saved, instance, value, nullptr);
        if (result == nullptr) {
            ok = false;
            PyErr_Clear();
        }
        Py_XDECREF(result);
    }
    Forget();
    return ok;
}

}  // namespace zubo::python
