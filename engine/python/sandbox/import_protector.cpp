#include "engine/python/sandbox/import_protector.h"

#include <Python.h>

#include <map>
#include <string>

#include "engine/python/sandbox/sandbox_flags.h"

namespace zubo::python {
namespace {

struct ImportGuard {
    std::map<std::string, int> protectedNames;
    PyObject* savedImport = nullptr;
};

ImportGuard& Guard() {
    static ImportGuard guard;
    return guard;
}

bool IsProtected(const std::string& name) { return Guard().protectedNames.count(name) != 0; }

// The name itself, each package it lies in, and each name it takes from a package.
bool Refused(const char* name, PyObject* fromList) {
    const std::string full = name != nullptr ? name : "";
    for (size_t dot = full.find('.'); dot != std::string::npos; dot = full.find('.', dot + 1)) {
        if (IsProtected(full.substr(0, dot))) {
            return true;
        }
    }
    if (IsProtected(full)) {
        return true;
    }
    if (fromList == nullptr || !PySequence_Check(fromList)) {
        return false;
    }
    const Py_ssize_t count = PySequence_Size(fromList);
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PySequence_GetItem(fromList, i);
        const bool refused =
            item != nullptr && PyString_Check(item) && IsProtected(full + "." + PyString_AS_STRING(item));
        Py_XDECREF(item);
        if (refused) {
            return true;
        }
    }
    PyErr_Clear();
    return false;
}

PyObject* GuardedImport(PyObject*, PyObject* args, PyObject* keywords) {
    static const char* names[] = {"name", "globals", "locals", "fromlist", "level", nullptr};
    const char* name = nullptr;
    PyObject* globals = nullptr;
    PyObject* locals = nullptr;
    PyObject* fromList = nullptr;
    int level = -1;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "s|OOOi:__import__", const_cast<char**>(names), &name, &globals,
                                     &locals, &fromList, &level)) {
        return nullptr;
    }
    if (!SandboxCallsAllowed() && Refused(name, fromList)) {
        PyErr_Format(PyExc_ImportError, "No module named %s", name);
        return nullptr;
    }
    return PyObject_Call(Guard().savedImport, args, keywords);
}

PyMethodDef g_guardedImport = {"__import__", AsMethodEntry(GuardedImport), METH_VARARGS | METH_KEYWORDS, nullptr};

PyObject* BuiltinDictionary() { return PyModule_GetDict(PyImport_AddModule("__builtin__")); }

void WrapImport() {
    ImportGuard& guard = Guard();
    PyObject* builtins = BuiltinDictionary();
    PyObject* original = PyDict_GetItemString(builtins, "__import__");
    PyObject* wrapper = PyCFunction_NewEx(&g_guardedImport, nullptr, nullptr);
    if (original == nullptr || wrapper == nullptr) {
        Py_XDECREF(wrapper);
        PyErr_Clear();
        return;
    }
    Py_INCREF(original);
    guard.savedImport = original;
    if (PyDict_SetItemString(builtins, "__import__", wrapper) != 0) {
        PyErr_Clear();
    }
    Py_DECREF(wrapper);
}

void UnwrapImport() {
    ImportGuard& guard = Guard();
    if (guard.savedImport == nullptr) {
        return;
    }
    if (PyDict_SetItemString(BuiltinDictionary(), "__import__", guard.savedImport) != 0) {
        PyErr_Clear();
    }
    Py_CLEAR(guard.savedImport);
}

}  // namespace

ImportProtector::ImportProtector(const char* module) : BaseRecord(nullptr, module) {
    ImportGuard& guard = Guard();
    if (guard.protectedNames.empty()) {
        WrapImport();
    }
    ++guard.protectedNames[GetName()];
}

ImportProtector::~ImportProtector() {
    ImportGuard& guard = Guard();
    auto found = guard.protectedNames.find(GetName());
    if (found != guard.protectedNames.end() && --found->second == 0) {
        guard.protectedNames.erase(found);
    }
    if (guard.protectedNames.empty()) {
        UnwrapImport();
    }
}

}  // namespace zubo::python
