#include "engine/python/sandbox/base_record.h"

#include <Python.h>

#include <deque>
#include <memory>

#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr const char* kSelfName = "zubo.sandbox.record";
char g_selfMark = 0;

// A replacement function keeps its method entry for as long as it lives, which may be longer than
// the record: the entries stay until the process ends.
struct ReplacementEntry {
    std::string name;
    PyMethodDef definition{};
};

std::deque<std::unique_ptr<ReplacementEntry>>& Entries() {
    static std::deque<std::unique_ptr<ReplacementEntry>> entries;
    return entries;
}

}  // namespace

BaseRecord::BaseRecord(PyObject* owner, const char* name) : owner(owner), name(name != nullptr ? name : "") {
    Py_XINCREF(owner);
}

BaseRecord::~BaseRecord() {
    if (self != nullptr) {
        PyCapsule_SetContext(self, nullptr);
        Py_DECREF(self);
    }
    Py_XDECREF(owner);
}

bool BaseRecord::InstallRecord() {
    if (installed) {
        return false;
    }
    installed = true;
    if (!Prepare()) {
        installed = false;
        return false;
    }
    if (!Install()) {
        installed = false;
        Restore();
        return false;
    }
    return true;
}

bool BaseRecord::UninstallRecord() {
    if (!installed) {
        return false;
    }
    installed = false;
    const bool undone = Uninstall();
    const bool restored = Restore();
    return undone && restored;
}

void BaseRecord::Dispose() {
    if (installed) {
        UninstallRecord();
        PyErr_Clear();
    }
}

PyObject* BaseRecord::MakeReplacement(PyCFunctionWithKeywords function) {
    if (self == nullptr) {
        self = PyCapsule_New(&g_selfMark, kSelfName, nullptr);
        if (self == nullptr || PyCapsule_SetContext(self, this) != 0) {
            return nullptr;
        }
    }
    auto entry = std::make_unique<ReplacementEntry>();
    entry->name = name;
    entry->definition.ml_name = entry->name.c_str();
    entry->definition.ml_meth = AsMethodEntry(function);
    entry->definition.ml_flags = METH_VARARGS | METH_KEYWORDS;
    PyObject* replacement = PyCFunction_NewEx(&entry->definition, self, nullptr);
    if (replacement != nullptr) {
        Entries().push_back(std::move(entry));
    }
    return replacement;
}

BaseRecord* BaseRecord::FromSelf(PyObject* self) {
    auto* record = static_cast<BaseRecord*>(PyCapsule_GetContext(self));
    if (record == nullptr && !PyErr_Occurred()) {
        PyErr_SetString(PyExc_RuntimeError, "the sandbox record of this function is gone");
    }
    return record;
}

PyObject* RefusedCall(const char* format, const std::string& name) {
    common::LogWarning(format, name.c_str());
    Py_RETURN_NONE;
}

}  // namespace zubo::python
