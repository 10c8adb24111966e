#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/python/py_type_init.h"

namespace zubo::python {

// An engine object that is at the same time a script object of a type derived from the script
// type PyObjectPlus. The class is virtual: its script header lies inside the object, right after
// the virtual-table pointer, and the last script reference runs the destructor of the whole
// object before its memory goes back where it came from (this class's new, or the type's allocator
// when the ownership flag is set; a type that asks for garbage collection has no such allocator).
// This class's new leaves room in front of every object for the cycle collector's record, so an
// object of a collectable type whose script part starts the object can take part in collection.
// A type may have a table of named attribute hooks, consulted before the generic look-up.
class PyObjectPlus : public PyTypeInit {
public:
    explicit PyObjectPlus(PyTypeObject* type, bool deferReady = false);
    virtual ~PyObjectPlus();
    PyObjectPlus(const PyObjectPlus&) = delete;
    PyObjectPlus& operator=(const PyObjectPlus&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* memory);
    // Construction in memory the script side allocated (then mark it owned by the type).
    static void* operator new(size_t size, void* place) { return place; }
    static void operator delete(void* memory, void* place) {}

    // Readies a deferred script part on first hand-out, and then hands it to the cycle collector.
    PyObject* GetScriptObject();
    bool IsOwnedByType() const { return owned != 0; }
    void SetOwnedByType(bool value) { owned = value ? 1 : 0; }
    // A new script reference, and the release of one (the last one ends the object).
    void IncRef();
    void DecRef();

    // The engine object of a script object whose type derives from PyObjectPlus; null otherwise.
    static PyObjectPlus* FromScript(PyObject* object);

    // The base script type, made ready on first use.
    static PyTypeObject* Type();

    // A named attribute of a script type: a null setter makes the attribute read-only, and a
    // setter that returns -1 (with the script error set) makes the store fail.
    struct AttributeHook {
        const char* name;
        PyObject* (*get)(PyObjectPlus& self);
        int (*set)(PyObjectPlus& self, PyObject* value);
    };
    // Gives the type its table, in the order of the hooks; derived types see their bases' hooks
    // after their own. Main thread, before the type's first use.
    static void SetAttributeTable(PyTypeObject* type, std::initializer_list<AttributeHook> hooks);
    // Lets scripts hold weak references to the type's objects; before the type is readied.
    static void EnableWeakReferences(PyTypeObject* type);
    // Makes the type (and the types derived from it) collectable by the interpreter's cycle
    // collector; before the type is readied. Their objects visit and drop their references through
    // VisitReferences and ClearReferences.
    static void EnableCollection(PyTypeObject* type);
    // Hands the object to the cycle collector once it is whole (the collector may visit it at any
    // later allocation); nothing for a type that is not collectable, or a second time. Logged, and
    // nothing, for an object whose memory has no room for the collector's record. Main thread,
    // under the interpreter lock.
    void StartCollection();

    // Attribute entry points of the engine's script types.
    static PyObject* GetAttribute(PyObject* self, PyObject* name);
    // A null value deletes the attribute.
    static int SetAttribute(PyObject* self, PyObject* name, PyObject* value);
    static PyObject* GetClassAttribute(PyObject* type, PyObject* name);
    static int SetClassAttribute(PyObject* type, PyObject* name, PyObject* value);

protected:
    using ReferenceVisitor = int (*)(PyObject* object, void* argument);
    // Visits each script object the object holds a counted reference to, and only those; the
    // first result that is not 0 is the result.
    virtual int VisitReferences(ReferenceVisitor visit, void* argument) { return 0; }
    // Drops the script references that can close a cycle back to the object (its callables).
    virtual void ClearReferences() {}
    // Visits an engine script object held by a counted reference (null: nothing).
    static int VisitHeld(PyObjectPlus* held, ReferenceVisitor visit, void* argument);

    uint8_t owned = 0;
    // Handed to the cycle collector.
    uint8_t collected = 0;
    // The script weak references to this object.
    PyObject* weakReferences = nullptr;

private:
    // The header's place in the object and the weak-reference list's place from the header.
    static ptrdiff_t HeaderOffset();
    static ptrdiff_t WeakListOffset();
    static void Deallocate(PyObject* self);
    static int CollectorTraverse(PyObject* self, ReferenceVisitor visit, void* argument);
    static int CollectorClear(PyObject* self);
};

// The base script type of engine types whose instances are classes; based on `type`.
PyTypeObject* PyMetaClassPlusType();

}  // namespace zubo::python
