#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/python/py_type_init.h"

namespace zubo::python {

// An engine object that is at the same time a script object of a type derived from the script
// type PyObjectPlus. Its memory comes from malloc (or from the type's allocator when the
// ownership flag is set), because the script side frees it when the last reference goes,
// without running a destructor. Derived classes keep the script part first: no virtual
// functions in the class that derives from this one.
class PyObjectPlus : public PyTypeInit {
public:
    explicit PyObjectPlus(PyTypeObject* type, bool deferReady = false);

    static void* operator new(size_t size);
    static void operator delete(void* memory);
    // Construction in memory the script side allocated (then mark it owned by the type).
    static void* operator new(size_t size, void* place) { return place; }
    static void operator delete(void* memory, void* place) {}

    // Readies a deferred script part on first hand-out.
    PyObject* GetScriptObject();
    bool IsOwnedByType() const { return owned != 0; }
    void SetOwnedByType(bool value) { owned = value ? 1 : 0; }

    // The base script type, made ready on first use.
    static PyTypeObject* Type();

    // Attribute entry points of the engine's script types.
    static PyObject* GetAttribute(PyObject* self, PyObject* name);
    // A null value deletes the attribute.
    static int SetAttribute(PyObject* self, PyObject* name, PyObject* value);
    static PyObject* GetClassAttribute(PyObject* type, PyObject* name);
    static int SetClassAttribute(PyObject* type, PyObject* name, PyObject* value);

protected:
    uint8_t owned = 0;
};

// The base script type of engine types whose instances are classes; based on `type`.
PyTypeObject* PyMetaClassPlusType();

}  // namespace zubo::python
