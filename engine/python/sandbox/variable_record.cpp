#include "engine/python/sandbox/variable_record.h"

#include <Python.h>

#include "engine/python/sandbox/sandbox_flags.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

PyObject* SysDictionary() { return PyModule_GetDict(PyImport_AddModule("sys")); }

}  // namespace

VariableRecord::VariableRecord(PyObject* owner, const char* name, int32_t flag)
    : BaseRecord(owner, name), savedValue(Py_None), flag(flag) {
    Py_INCREF(savedValue);
}

VariableRecord::~VariableRecord() { Py_XDECREF(savedValue); }

bool VariableRecord::Prepare() {
    PyObject* value = PyObject_GetAttrString(GetOwner(), GetName().c_str());
    if (value == nullptr) {
        PyErr_Format(PyExc_AttributeError, "GetAttr: can not find attribute\\function\\method '%s'", GetName().c_str());
        return false;
    }
    Py_DECREF(savedValue);
    savedValue = value;
    return true;
}

bool VariableRecord::Restore() {
    PyObject* dictionary = PyModule_Check(GetOwner()) ? PyModule_GetDict(GetOwner()) : nullptr;
    if (dictionary != nullptr) {
        return PyDict_SetItemString(dictionary, GetName().c_str(), savedValue) == 0;
    }
    return PyObject_SetAttrString(GetOwner(), GetName().c_str(), savedValue) == 0;
}

std::string GlobalVariableRecord::HookName() const { return GetName() + "/setterhook"; }

bool GlobalVariableRecord::Install() {
    PyObject* sys = SysDictionary();
    if (PyDict_GetItemString(sys, HookName().c_str()) != nullptr) {
        common::LogWarning("Global variable '%s' already hooked!", GetName().c_str());
        return false;
    }
    PyObject* hook = MakeReplacement(Hook);
    if (hook == nullptr) {
        return false;
    }
    const int result = PyDict_SetItemString(sys, HookName().c_str(), hook);
    Py_DECREF(hook);
    return result == 0;
}

bool GlobalVariableRecord::Uninstall() {
    PyObject* sys = SysDictionary();
    if (PyDict_GetItemString(sys, HookName().c_str()) == nullptr) {
        return true;
    }
    return PyDict_DelItemString(sys, HookName().c_str()) == 0;
}

PyObject* GlobalVariableRecord::Store(PyObject* args) {
    PyObject* value = nullptr;
    if (!PyArg_ParseTuple(args, "O", &value)) {
        PyErr_Clear();
        return RefusedCall("Global variable '%s' parse args failed!", GetName());
    }
    if (GetRole() == kProtector && !SandboxCallsAllowed()) {
        return RefusedCall("Users are not supposed to invoke this variable '%s'!", GetName());
    }
    if (GetRole() == kSetter && flag == 1) {
        return RefusedCall("Global variable '%s' is read-only!", GetName());
    }
    PyObject* dictionary = PyModule_Check(GetOwner()) ? PyModule_GetDict(GetOwner()) : nullptr;
    const int result = dictionary != nullptr ? PyDict_SetItemString(dictionary, GetName().c_str(), value)
                                             : PyObject_SetAttrString(GetOwner(), GetName().c_str(), value);
    if (result != 0) {
        return nullptr;
    }
    return PyInt_FromLong(result);
}

PyObject* GlobalVariableRecord::Hook(PyObject* self, PyObject* args, PyObject*) {
    auto* record = static_cast<GlobalVariableRecord*>(FromSelf(self));
    return record != nullptr ? record->Store(args) : nullptr;
}

}  // namespace zubo::python
