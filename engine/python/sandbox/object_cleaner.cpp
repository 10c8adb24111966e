#include "engine/python/sandbox/object_cleaner.h"

#include <Python.h>

#include <vector>

#include "engine/python/python.h"
#include "engine/python/sandbox/sandbox_flags.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr int32_t kTraceLevel = -10;

// Classes being followed, each with its cleaner.
std::unordered_map<PyTypeObject*, ObjectCleaner*>& Cleaners() {
    static std::unordered_map<PyTypeObject*, ObjectCleaner*> cleaners;
    return cleaners;
}

// Classes made while the cleaner was installed may have taken its initialiser: they get the saved one.
void RestoreInitialiser(PyTypeObject* type, initproc tracking, initproc saved) {
    if (type->tp_init == tracking) {
        type->tp_init = saved;
    }
    PyObject* subclasses =
        PyObject_CallMethod(reinterpret_cast<PyObject*>(type), const_cast<char*>("__subclasses__"), nullptr);
    if (subclasses == nullptr) {
        PyErr_Clear();
        return;
    }
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(subclasses); ++i) {
        RestoreInitialiser(reinterpret_cast<PyTypeObject*>(PyList_GET_ITEM(subclasses, i)), tracking, saved);
    }
    Py_DECREF(subclasses);
}

}  // namespace

ObjectCleaner::ObjectCleaner(PyObject* classObject)
    : BaseRecord(classObject, classObject != nullptr && PyType_Check(classObject)
                                  ? reinterpret_cast<PyTypeObject*>(classObject)->tp_name
                                  : "") {}

ObjectCleaner::~ObjectCleaner() { DropAll(); }

const char* ObjectCleaner::ClassName() const { return GetName().c_str(); }

bool ObjectCleaner::Install() {
    auto* type = reinterpret_cast<PyTypeObject*>(GetOwner());
    if (!PyType_Check(GetOwner()) || type->tp_init == nullptr || Cleaners().count(type) != 0) {
        PyErr_Format(PyExc_AttributeError, "'%s' cannot be followed by an object cleaner", ClassName());
        return false;
    }
    savedInit = type->tp_init;
    type->tp_init = TrackingInit;
    Cleaners()[type] = this;
    return true;
}

bool ObjectCleaner::Uninstall() {
    auto* type = reinterpret_cast<PyTypeObject*>(GetOwner());
    RestoreInitialiser(type, TrackingInit, savedInit);
    Cleaners().erase(type);
    common::LogMessage(kTraceLevel, "OnExit [%s]. remain %d objects", ClassName(), static_cast<int>(instances.size()));
    // Held for the whole walk: a destroy() that frees other tracked instances cannot pull them
    // from under it.
    std::vector<PyObject*> live;
    live.reserve(instances.size());
    for (PyObject* instance : instances) {
        Py_INCREF(instance);
        live.push_back(instance);
    }
    for (PyObject* instance : live) {
        PyObject* result = PyObject_CallMethod(instance, const_cast<char*>("destroy"), nullptr);
        if (result == nullptr) {
            Python::Instance().PrintError();
            PyErr_Clear();
        }
        Py_XDECREF(result);
    }
    DropAll();
    for (PyObject* instance : live) {
        Py_DECREF(instance);
    }
    return true;
}

void ObjectCleaner::DropAll() {
    auto held = std::move(references);
    references.clear();
    instances.clear();
    for (auto& [reference, instance] : held) {
        Py_DECREF(reference);
    }
}

void ObjectCleaner::Track(PyObject* instance) {
    if (instances.count(instance) != 0) {
        return;
    }
    PyObject* callback = MakeReplacement(InstanceGone);
    PyObject* reference = callback != nullptr ? PyWeakref_NewRef(instance, callback) : nullptr;
    Py_XDECREF(callback);
    if (reference == nullptr) {
        // A class without weak references cannot be followed.
        PyErr_Clear();
        return;
    }
    common::LogMessage(kTraceLevel, "AddObject [%s]", ClassName());
    references.emplace(reference, instance);
    instances.insert(instance);
}

void ObjectCleaner::Untrack(PyObject* reference) {
    auto found = references.find(reference);
    if (found == references.end()) {
        return;
    }
    if (SandboxTracksInstances()) {
        common::LogMessage(kTraceLevel, "RemoveObject [%s]", ClassName());
    }
    instances.erase(found->second);
    references.erase(found);
    Py_DECREF(reference);
}

int ObjectCleaner::TrackingInit(PyObject* self, PyObject* args, PyObject* keywords) {
    PyObject* order = Py_TYPE(self)->tp_mro;
    ObjectCleaner* cleaner = nullptr;
    for (Py_ssize_t i = 0; cleaner == nullptr && order != nullptr && i < PyTuple_GET_SIZE(order); ++i) {
        auto found = Cleaners().find(reinterpret_cast<PyTypeObject*>(PyTuple_GET_ITEM(order, i)));
        cleaner = found != Cleaners().end() ? found->second : nullptr;
    }
    if (cleaner == nullptr) {
        return 0;
    }
    const int result = cleaner->savedInit(self, args, keywords);
    if (result == 0 && SandboxTracksInstances()) {
        cleaner->Track(self);
    }
    return result;
}

PyObject* ObjectCleaner::InstanceGone(PyObject* self, PyObject* args, PyObject*) {
    auto* cleaner = static_cast<ObjectCleaner*>(FromSelf(self));
    if (cleaner == nullptr) {
        PyErr_Clear();
        Py_RETURN_NONE;
    }
    if (PyTuple_Check(args) && PyTuple_GET_SIZE(args) == 1) {
        cleaner->Untrack(PyTuple_GET_ITEM(args, 0));
    }
    Py_RETURN_NONE;
}

}  // namespace zubo::python
