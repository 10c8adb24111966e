#pragma once

// Script instances of engine objects that the engine side makes: it hands an object it already has to
// the scripts (no `__init__` runs), or a kind's own `__init__` makes the object and binds the instance
// to it. The instance keeps one pointer to the object, either counted (it holds a reference of the
// object's and gives it back as it goes) or detachable (the engine keeps a back-pointer to the instance
// and calls its detach hook before the object goes, which clears the pointer). A pointer once cleared
// stays clear: every use tests it and raises the kind's destroyed error. Main thread, under the
// interpreter lock.
#include <Python.h>

#include <cstddef>

namespace zubo::python::bind {

// Clears the instance's engine pointers; the engine calls it through the instance's head.
using DetachHook = void (*)(PyObject* self);

// The head every such instance starts with; kinds append their own fields.
struct EngineInstance {
    PyObject_HEAD PyObject* weakReferences;
    DetachHook detach;
    void* native;
};

struct EngineTypeSpec {
    // The attribute of the module and the type's full name ("world.space_object").
    const char* name;
    const char* qualifiedName;
    const char* doc;
    // At least sizeof(EngineInstance) for an engine object's instance; a value type's own size
    // (value_instance.h).
    size_t basicSize = sizeof(EngineInstance);
    // Null: a type of its own.
    PyTypeObject* base = nullptr;
    bool subclassable = true;
    // Whether the instances take weak references (through the head's list).
    bool weakReferences = false;
    PyMethodDef* methods = nullptr;
    PyGetSetDef* properties = nullptr;
    // Serves repr and str; null for the interpreter's own.
    reprfunc repr = nullptr;
    // A kind's construction; `RefuseConstruction` for a kind only the engine makes.
    initproc init = nullptr;
    // The deallocator; `EngineDealloc` with the kind's release.
    destructor dealloc = nullptr;
    // Flags beyond the interpreter's defaults (and the base-type flag of a subclassable type).
    long extraFlags = 0;
};

// Readies the type once a process (a module set up again shares it with the instances that live on)
// and adds it to the module; false with the script exception set.
bool AddEngineType(PyObject* module, PyTypeObject& type, const EngineTypeSpec& spec);

// A new instance of the type holding the pointer and the hook, with no `__init__` run; null with the
// script exception set.
PyObject* NewEngineInstance(PyTypeObject& type, void* native, DetachHook detach);

inline EngineInstance* AsEngineInstance(PyObject* self) { return reinterpret_cast<EngineInstance*>(self); }

// The construction of a kind scripts never make: RuntimeError with the kind's text.
template <const char* Text>
int RefuseConstruction(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_RuntimeError, Text);
    return -1;
}

// The deallocator: weak references cleared, then the kind's release while the instance is whole (it
// gives the pointer back when it is set and drops what else the kind holds), then freed. Never raises.
template <void (*Release)(PyObject* self)>
void EngineDealloc(PyObject* self) {
    if (AsEngineInstance(self)->weakReferences != nullptr) {
        PyObject_ClearWeakRefs(self);
    }
    Release(self);
    Py_TYPE(self)->tp_free(self);
}

// The owner of a kind's methods and properties (parsed_call.h, target_property.h): the instance's
// object, looked for before the arguments are read; a cleared pointer raises the kind's error.
template <typename T, PyObject** Type, const char* Text>
struct EngineOwner {
    using Native = T;
    static constexpr bool kFindFirst = true;
    static T* Find(PyObject* self) {
        auto* native = static_cast<T*>(AsEngineInstance(self)->native);
        if (native == nullptr) {
            PyErr_SetString(*Type, Text);
        }
        return native;
    }
};

}  // namespace zubo::python::bind
